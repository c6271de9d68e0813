// Faults injected into the device's platform calls, for tests: a call that matches a rule fails
// the way it fails when the platform refuses it (no class, no window, no bitmap, no timer, no
// registry key, no audio output). A test adds rules through the running device; in a build with
// tests, the variable ZORVAT_FAULTS adds rules when a device starts, in the text form of Parse.
// A build without tests reads no variable, and with no rule every call goes through.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ce {

enum class FaultSite {
  RegisterClass,  // RegisterClassW, by class name
  CreateWindow,   // CreateWindowExW, by class name or, for a child, control id
  LoadBitmap,     // LoadBitmapW, by resource name or id
  SetTimer,       // SetTimer, by the class name of the window
  OpenKey,        // RegOpenKeyExW and RegCreateKeyExW, by sub-key path
  SetValue,       // RegSetValueExW, by value name
  Audio,          // PlaySoundW and MessageBeep: the audio output fails
};

class Faults {
 public:
  // The rules of ZORVAT_FAULTS in a build with tests; none otherwise.
  static Faults FromEnvironment();

  // Makes calls at `site` that match `target` fail, after `passes` of them have gone through.
  // A target is "*" for every call, "#N" for the id N, or a name, compared without case.
  void Add(FaultSite site, std::wstring target = L"*", int passes = 0);
  void Clear() { rules_.clear(); }
  bool Empty() const { return rules_.empty(); }

  // Adds rules written as "Site=target@passes" separated by ';' (target and passes may be left
  // out: "Audio", "LoadBitmap=#105", "SetTimer=TITLEWND@1"). Adds nothing and returns false
  // for a text it cannot read.
  bool Parse(std::string_view text);

  // Whether this call fails; counts the call against the rules it matches.
  bool Fails(FaultSite site, std::wstring_view name, std::optional<long> id);

 private:
  struct Rule {
    FaultSite site;
    std::wstring target;
    int passes;
  };
  std::vector<Rule> rules_;
};

// The hooks of the API functions: whether the call about to be made fails. `name` may be an
// integer resource name (MAKEINTRESOURCEW), which stands for its id.
bool InjectedFault(FaultSite site, LPCWSTR name, std::optional<long> id = std::nullopt);
bool InjectedFault(FaultSite site, const std::wstring& name);

}  // namespace ce
