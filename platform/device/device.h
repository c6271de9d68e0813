// The device: the one running instance of the platform, owning every subsystem's state.
#pragma once

#include <cstdint>
#include <memory>

#include "device/backend.h"

namespace ce {

namespace gdi {
class GdiState;
}
namespace user {
class WindowManager;
struct UserState;
}
namespace runtime {
class Crt;
}
namespace resource {
class ModuleTable;
}
namespace registry {
class Registry;
}

class Peers;
class Faults;
namespace shell {
class Shell;
}

class Device {
 public:
  // Constructing a device makes it the current one; only one exists at a time.
  explicit Device(std::unique_ptr<Backend> backend);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // The running device. Calling a platform function with no device running is a
  // programming error and aborts.
  static Device& Current() {
    if (current_ == nullptr) [[unlikely]]
      NoDevice();
    return *current_;
  }
  static bool Running() { return current_ != nullptr; }

  Backend& GetBackend() { return *backend_; }
  gdi::GdiState& Gdi() { return *gdi_; }
  user::UserState& User() { return *user_; }
  user::WindowManager& Windows();
  runtime::Crt& Crt() { return *crt_; }
  resource::ModuleTable& Modules() { return *modules_; }
  // The shell's navigation bar and full-screen state; null while the device starts.
  shell::Shell* GetShell() { return shell_.get(); }
  // The other devices of this user; null until the device starts listening for them.
  Peers* GetPeers() { return peers_.get(); }
  // Starts answering other devices and asking them for windows.
  bool ListenToPeers();
  registry::Registry& Registry() { return *registry_; }
  // The platform calls that tests make fail (see device/faults.h).
  Faults& GetFaults() { return *faults_; }

  // A fresh handle value, unique among every kind of handle for the device's life, so that
  // a handle of one kind passed where another is expected is refused.
  uintptr_t NewHandle() { return nextHandle_ += 4; }

 private:
  [[noreturn]] static void NoDevice();

  // Every platform call begins by finding the device, so it is one load away.
  static inline Device* current_ = nullptr;

  std::unique_ptr<Backend> backend_;
  std::unique_ptr<gdi::GdiState> gdi_;
  std::unique_ptr<user::UserState> user_;
  std::unique_ptr<runtime::Crt> crt_;
  std::unique_ptr<resource::ModuleTable> modules_;
  std::unique_ptr<registry::Registry> registry_;
  std::unique_ptr<shell::Shell> shell_;
  std::unique_ptr<Peers> peers_;
  std::unique_ptr<Faults> faults_;
  uintptr_t nextHandle_ = 0x10000;
};

}  // namespace ce
