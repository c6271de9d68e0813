// The questions devices ask one another about their windows, as lines of text, and the answers:
// finding a top-level window by class and title, and bringing one to the front. The same
// whatever carries them between the devices.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace ce::peers {

// "FIND", the class and the title, each name "=text" or "-" for none; the class folded to
// lower case, as class names compare without case. Nothing when a name holds a tab or a line
// break, which a question cannot carry.
std::optional<std::string> FindQuestion(LPCWSTR className, LPCWSTR title);
// The asked device's id of the window its answer names; nothing when it names none.
std::optional<std::string> FoundWindow(const std::string& answer);

// Asks the device to bring the window with that id to the front.
std::string RaiseQuestion(const std::string& window);
bool Raised(const std::string& answer);

// Answers a question from this device's windows, on the program's thread, which owns them.
std::string Answer(const std::string& question);

}  // namespace ce::peers
