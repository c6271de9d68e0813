// One instance of a handheld program on a desktop: a lock held from the start until the program's
// screen window exists, so that starts at the same moment take their turns at the program's own
// search for a running instance, each finding the window of the one before.
#include "handheld.h"

namespace {

// How long a start waits for the one before it to show its window. A start that waits longer
// ends, as the second instance does.
constexpr DWORD kStartWait = 10000;

// The lock of the start running now in this process, while it is held.
HANDLE heldStartLock = nullptr;

}  // namespace

StartLock::StartLock(const wchar_t* programName) {
  wchar_t name[MAX_PATH];
  wsprintfW(name, L"Local\\%.200s start", programName);
  mutex_ = CreateMutexW(nullptr, FALSE, name);
  if (mutex_ == nullptr) {
    // No lock to be had (the name is taken by another kind of object): the program's own
    // search is all there is.
    held_ = true;
    return;
  }
  DWORD waited = WaitForSingleObject(mutex_, kStartWait);
  // An abandoned lock was held by a start that ended before its window was up: it is ours now.
  held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  if (held_) heldStartLock = mutex_;
}

StartLock::~StartLock() {
  HandheldStartDone();
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

void HandheldStartDone() {
  if (heldStartLock == nullptr) return;
  ReleaseMutex(heldStartLock);
  heldStartLock = nullptr;
}
