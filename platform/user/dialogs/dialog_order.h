// The order of a dialog's controls. Controls lie in the z-order as the platform's dialog manager
// leaves them, the template's first control on top; that order, read from the top, is the
// order of tab stops and of groups (a group starts at a control with WS_GROUP).
#pragma once

#include <vector>

#include "user/window.h"

namespace ce::user {

// A window's children in z-order from the top.
std::vector<Window*> ChildrenFromTop(const Window& parent);
// Puts a newly made control below its siblings, where the dialog manager keeps it.
void PlaceBelowSiblings(Window& control);

// The controls of `control`'s group, itself included: from the nearest sibling at or before it
// that has WS_GROUP (or the first) to the next one that has it, not included.
std::vector<Window*> GroupOf(Window& control);

// The shown, enabled controls with WS_TABSTOP inside `root`, in tab order; the controls of a
// child dialog (a property sheet's page) take the dialog's place.
std::vector<Window*> TabStops(const Window& root);

// Whether `w` is `root` or lies inside it.
bool Within(const Window* w, const Window& root);

}  // namespace ce::user
