#include "device/device.h"

#include <cstdio>
#include <cstdlib>

#include "device/peers/peers.h"
#include "gdi/gdi_state.h"
#include "registry/registry.h"
#include "runtime/crt.h"
#include "user/user_state.h"

namespace ce {

namespace {
Device* current = nullptr;
}

Device::Device(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
  if (current != nullptr) {
    std::fputs("ce::Device: a device is already running\n", stderr);
    std::abort();
  }
  // The subsystems take handles from the device as they start, so it is current first.
  current = this;
  gdi_ = std::make_unique<gdi::GdiState>();
  user_ = std::make_unique<user::UserState>();
  crt_ = std::make_unique<runtime::Crt>();
  registry_ = std::make_unique<registry::Registry>();
}

Device::~Device() {
  peers_.reset();
  user_.reset();
  gdi_.reset();
  current = nullptr;
}

Device& Device::Current() {
  if (current == nullptr) {
    std::fputs("ce::Device: platform call with no device running\n", stderr);
    std::abort();
  }
  return *current;
}

user::WindowManager& Device::Windows() { return user_->windows; }

bool Device::ListenToPeers() {
  if (!peers_) {
    Backend* backend = backend_.get();
    peers_ = std::make_unique<Peers>([backend] { backend->Wake(); });
    if (!peers_->Listen()) {
      peers_.reset();
      return false;
    }
  }
  return true;
}

bool Device::Running() { return current != nullptr; }

}  // namespace ce
