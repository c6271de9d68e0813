#include "device/device.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>

#include "device/faults.h"
#include "device/peers/peers.h"
#include "gdi/gdi_state.h"
#include "shell/shell.h"
#include "resource/module_table.h"
#include "registry/registry.h"
#include "runtime/crt.h"
#include "user/user_state.h"

namespace ce {

Device::Device(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
  if (current_ != nullptr) {
    std::fputs("ce::Device: a device is already running\n", stderr);
    std::abort();
  }
  // The subsystems take handles from the device as they start, so it is current first.
  current_ = this;
  faults_ = std::make_unique<Faults>(Faults::FromEnvironment());
  gdi_ = std::make_unique<gdi::GdiState>();
  user_ = std::make_unique<user::UserState>();
  crt_ = std::make_unique<runtime::Crt>();
  modules_ = std::make_unique<resource::ModuleTable>();
  registry_ = std::make_unique<registry::Registry>();
  shell_ = std::make_unique<shell::Shell>();
}

Device::~Device() {
  peers_.reset();
  shell_.reset();
  user_.reset();
  gdi_.reset();
  current_ = nullptr;
}

void Device::NoDevice() {
  std::fputs("ce::Device: platform call with no device running\n", stderr);
  std::abort();
}

user::WindowManager& Device::Windows() { return user_->windows; }

uint64_t Backend::WallClockMilliseconds() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
  return static_cast<uint64_t>(ms + static_cast<int64_t>(local.tm_gmtoff) * 1000);
}

bool Device::ListenToPeers() {
  if (!peers_) {
    Backend* backend = backend_.get();
    peers_ = std::make_unique<Peers>([backend] { backend->Wake(); }, backend->CloseRequests());
    if (!peers_->Listen()) {
      peers_.reset();
      return false;
    }
  }
  return true;
}


}  // namespace ce
