// The window classes the device itself implements: the standard controls.
#pragma once

namespace ce::user {

class WindowManager;

// Registers "button" and the other control classes.
void RegisterControlClasses(WindowManager& windows);

}  // namespace ce::user
