#include "device/headless/headless_program.h"

namespace ce {

HeadlessProgram::HeadlessProgram(std::function<int()> entry,
                                 std::function<void(Device&, HeadlessBackend&)> prepare) {
  auto backend = std::make_unique<HeadlessBackend>();
  backend_ = backend.get();
  device_ = std::make_unique<Device>(std::move(backend));
  if (prepare) prepare(*device_, *backend_);
  backend_->AttachProgramThread();
  thread_ = std::thread([this, entry = std::move(entry)] {
    try {
      backend_->AwaitFirstTurn();
      exitCode_ = entry();
    } catch (const HeadlessBackend::Terminated&) {
    }
    backend_->ProgramEnded();
  });
  backend_->RunProgram();
  finished_ = !backend_->ProgramWaiting();
}

HeadlessProgram::~HeadlessProgram() {
  backend_->Terminate();
  thread_.join();
}

void HeadlessProgram::Input(const InputEvent& event) {
  if (finished_) return;
  backend_->Push(event);
  backend_->RunProgram();
  finished_ = !backend_->ProgramWaiting();
}

void HeadlessProgram::Tap(int x, int y) {
  Press(x, y);
  Release(x, y);
}

void HeadlessProgram::Advance(uint64_t ms) {
  uint64_t target = backend_->Milliseconds() + ms;
  while (!finished_) {
    std::optional<uint64_t> deadline = backend_->WaitingDeadline();
    if (!deadline || *deadline > target) break;
    backend_->SetMilliseconds(std::max(*deadline, backend_->Milliseconds()));
    backend_->RunProgram();
    finished_ = !backend_->ProgramWaiting();
  }
  backend_->SetMilliseconds(target);
}

}  // namespace ce
