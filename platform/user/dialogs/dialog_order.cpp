#include "user/dialogs/dialog_order.h"

#include <algorithm>

#include <windows.h>

namespace ce::user {

std::vector<Window*> ChildrenFromTop(const Window& parent) {
  return std::vector<Window*>(parent.children.rbegin(), parent.children.rend());
}

void PlaceBelowSiblings(Window& control) {
  if (control.parent == nullptr) return;
  auto& siblings = control.parent->children;
  std::erase(siblings, &control);
  siblings.insert(siblings.begin(), &control);
}

std::vector<Window*> GroupOf(Window& control) {
  if (control.parent == nullptr) return {&control};
  std::vector<Window*> siblings = ChildrenFromTop(*control.parent);
  auto at = std::find(siblings.begin(), siblings.end(), &control);
  if (at == siblings.end()) return {&control};
  auto first = at;
  while (first != siblings.begin() && ((*first)->style & WS_GROUP) == 0) --first;
  auto last = at + 1;
  while (last != siblings.end() && ((*last)->style & WS_GROUP) == 0) ++last;
  return std::vector<Window*>(first, last);
}

namespace {

void CollectTabStops(const Window& parent, std::vector<Window*>& out) {
  for (Window* child : ChildrenFromTop(parent)) {
    if (child->destroying || !child->Shown()) continue;
    if ((child->style & WS_TABSTOP) != 0) {
      if (child->Usable()) out.push_back(child);
    } else {
      CollectTabStops(*child, out);
    }
  }
}

}  // namespace

std::vector<Window*> TabStops(const Window& root) {
  std::vector<Window*> out;
  CollectTabStops(root, out);
  return out;
}

bool Within(const Window* w, const Window& root) {
  for (; w != nullptr; w = w->parent)
    if (w == &root) return true;
  return false;
}

}  // namespace ce::user
