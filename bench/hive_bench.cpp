// The hive at growing sizes: a file of N lines read, saved, and put back to its installed state,
// each with the straight line Google Benchmark fits to time against N (the "BigO" row, and
// "RMS" for how far the points lie from it), and the most heap the operation held at once, as
// a multiple of the file's size ("heap_x_file").
//
// The file is the one an edit from outside leaves: the program's key is there but its values are
// gone, and N blank lines follow, one byte each, so that 1M lines is a file of 1 MB, as large as
// a hive may be.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "device/device.h"
#include "device/headless/headless_backend.h"
#include "registry/hive_document.h"
#include "registry/hive_file.h"
#include "registry/registry.h"
#include "temp_hive.h"

// Every allocation of the program is counted, so that a benchmark can tell the most heap its
// operation held at once.
namespace {

std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};

void* Counted(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  const size_t live = liveBytes += malloc_usable_size(p);
  for (size_t peak = peakBytes; live > peak && !peakBytes.compare_exchange_weak(peak, live);) {
  }
  return p;
}

void Uncounted(void* p) {
  if (p != nullptr) liveBytes -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

// The allocation functions themselves pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) { return Counted(std::malloc(size)); }
void* operator new[](size_t size) { return Counted(std::malloc(size)); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, size_t) noexcept { Uncounted(p); }

namespace {

using ce::registry::HiveDocument;
using ce::registry::HiveFile;
using ce::registry::KeyPath;
using ce::registry::Value;

const KeyPath kZorvat = {L"SOFTWARE", L"VORKAL", L"Zorvat"};
constexpr char kSection[] = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n";

// The key without its values, and `lines` blank lines after it.
std::string EditedHive(long lines) {
  return "REGEDIT4\n\n" + std::string(kSection) + std::string(static_cast<size_t>(lines), '\n');
}

Value Dword(uint32_t n) {
  return Value{REG_DWORD,
               {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)}};
}

// Reports the most heap held during the measured part beyond what was held before it.
class PeakHeap {
 public:
  PeakHeap() : base_(liveBytes) { peakBytes = base_; }
  void Report(benchmark::State& state, size_t fileSize) const {
    state.counters["heap_x_file"] =
        static_cast<double>(peakBytes - base_) / static_cast<double>(fileSize);
  }

 private:
  size_t base_;
};

// Reading the hive, as every open and query of the registry does.
void BM_HiveLoad(benchmark::State& state) {
  registry_test::TempHive folder;
  const std::string text = EditedHive(state.range(0));
  folder.Write(text);
  const HiveFile hive(folder.Path());
  const PeakHeap heap;
  for (auto _ : state) benchmark::DoNotOptimize(hive.Load().KeyExists(kZorvat));
  heap.Report(state, text.size());
  state.SetComplexityN(state.range(0));
}

// One change that puts the four values back into the edited file: read, parse, edit, write
// a new file, sync it and rename it into place.
void BM_HiveSave(benchmark::State& state) {
  registry_test::TempHive folder;
  const std::string text = EditedHive(state.range(0));
  HiveFile hive(folder.Path());
  const PeakHeap heap;
  for (auto _ : state) {
    state.PauseTiming();
    folder.Write(text);
    state.ResumeTiming();
    const LONG result = hive.Update([](HiveDocument& doc) {
      for (const wchar_t* name : {L"EnableSound", L"Size", L"TimerMode", L"TimerLimit"}) {
        doc.SetValue(kZorvat, name, Dword(1));
      }
      return ERROR_SUCCESS;
    });
    if (result != ERROR_SUCCESS) state.SkipWithError(hive.Failure().c_str());
  }
  heap.Report(state, text.size());
  state.SetComplexityN(state.range(0));
}

// The game's own save at its end, through the registry API: for each of its four values, the
// key created (which finds it there), the value set, the key closed. Eight reads and four
// writes of the file.
void BM_HiveGameSave(benchmark::State& state) {
  registry_test::TempHive folder;
  const std::string text = EditedHive(state.range(0));
  ce::Device device(std::make_unique<ce::HeadlessBackend>());
  for (auto _ : state) {
    state.PauseTiming();
    folder.Write(text);
    state.ResumeTiming();
    for (const wchar_t* name : {L"EnableSound", L"Size", L"TimerMode", L"TimerLimit"}) {
      HKEY key = nullptr;
      const DWORD value = 1;
      if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\VORKAL\\Zorvat", 0, nullptr,
                          REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                          nullptr) != ERROR_SUCCESS ||
          RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                         sizeof value) != ERROR_SUCCESS) {
        state.SkipWithError("the save failed");
      }
      RegCloseKey(key);
    }
  }
  state.SetComplexityN(state.range(0));
}

// Putting the installed state back (--reset-settings) in a text that names the program's key
// N times over: every copy deleted in one edit, the key and its values written again. The text
// alone, without a file, as it is larger than a hive may be from 25,000 copies on.
void BM_HiveResetCopies(benchmark::State& state) {
  std::string text = "REGEDIT4\n\n";
  for (long i = 0; i < state.range(0); ++i) text += kSection;
  const HiveDocument script = HiveDocument::Parse(ce::registry::InstallScript());
  const PeakHeap heap;
  for (auto _ : state) {
    HiveDocument doc = HiveDocument::Parse(text);
    ce::registry::Reinstall(script, doc);
    benchmark::DoNotOptimize(doc.Text());
  }
  heap.Report(state, text.size());
  state.SetComplexityN(state.range(0));
}

// 1k, 10k, 100k and 1M lines.
void Sizes(benchmark::internal::Benchmark* b) {
  for (long lines = 1000; lines <= 1000000; lines *= 10) b->Arg(lines);
  b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(BM_HiveLoad)->Apply(Sizes);
BENCHMARK(BM_HiveSave)->Apply(Sizes);
BENCHMARK(BM_HiveGameSave)->Apply(Sizes);
BENCHMARK(BM_HiveResetCopies)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
