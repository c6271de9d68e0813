// The program's start: the device's own options, the backend, and then what every entry does
// (installation on a fresh device, the resources, the icon, WinMain: program_start.h).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "device/device.h"
#include "device/device_settings.h"
#include "device/entry/program_start.h"
#include "device/peers/instance_lock.h"
#include "device/peers/runtime_folder.h"
#include "device/sdl/sdl_backend.h"
#include "registry/hive_file.h"
#include "registry/registry.h"
#include "user/messaging.h"
#ifdef ZORVAT_TEST_CLOCK
#include "device/entry/stopped_clock.h"
#endif
#ifdef ZORVAT_TEST_SWITCHES
#include "device/headless/headless_backend.h"
#endif

namespace {

struct Options {
  int scale = 0;
  bool resetSettings = false;
  std::string backend;
  ce::DeviceSettings* settings = nullptr;
};

void Usage(FILE* to) {
  std::fputs(
      "usage: zorvat [--scale N] [--reset-settings] [--version] [-h | --help]\n"
      "  --scale N         show the 240 x 320 screen N times larger for this run, up to the\n"
      "                    largest that fits (default: the scale chosen last, or the largest)\n"
      "  --reset-settings  put the game's settings back to their installed values, forget the\n"
      "                    window's scale, and exit\n"
      "  --version         print the version and exit\n"
      "  -h, --help        print this help and exit\n"
      "In the window, Ctrl+plus and Ctrl+minus change the scale, F11 switches to full screen.\n"
#ifdef ZORVAT_TEST_SWITCHES
      "The backend is the desktop window; ZORVAT_BACKEND=headless runs without a screen.\n"
#endif
      ,
      to);
}

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      Usage(stdout);
      std::exit(0);
    } else if (std::strcmp(argv[i], "--version") == 0) {
      std::puts("zorvat " ZORVAT_VERSION);
      std::exit(0);
    } else if (std::strcmp(argv[i], "--reset-settings") == 0) {
      options.resetSettings = true;
    } else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 == argc) {
      std::fprintf(stderr, "zorvat: --scale needs a number, from 1 to %d\n",
                   ce::DeviceSettings::kMaxScale);
      return false;
    } else if (std::strcmp(argv[i], "--scale") == 0) {
      char* end = nullptr;
      long scale = std::strtol(argv[++i], &end, 10);
      if (end == nullptr || *end != '\0' || scale < 1 || scale > ce::DeviceSettings::kMaxScale) {
        std::fprintf(stderr, "zorvat: --scale takes a whole number from 1 to %d\n",
                     ce::DeviceSettings::kMaxScale);
        return false;
      }
      options.scale = static_cast<int>(scale);
    } else {
      std::fprintf(stderr, "zorvat: unknown option %s\n", argv[i]);
      Usage(stderr);
      return false;
    }
  }
  if (const char* b = std::getenv("ZORVAT_BACKEND")) options.backend = b;
  return true;
}

// The backends, in the order they are tried. The player's program has the desktop's alone; the
// headless one, which the tests run the program on, is in a build with tests only.
struct BackendEntry {
  const char* name;
  std::unique_ptr<ce::Backend> (*create)(const Options&);
};

constexpr BackendEntry kBackends[] = {
    {"sdl",
     [](const Options& o) {
       ce::DeviceSettings* settings = o.settings;
       return ce::CreateSdlBackend(
           ce::SdlOptions{o.scale, settings->Scale(),
                          [settings](int scale) {
                            if (!settings->SetScale(scale))
                              std::fprintf(stderr, "zorvat: cannot save %s: %s\n",
                                           settings->Path().c_str(),
                                           settings->Failure().c_str());
                          },
                          // The program ends as closing its window ends it, saving the settings.
                          [] { ce::user::CloseNow(); }});
     }},
#ifdef ZORVAT_TEST_SWITCHES
    {"headless",
     [](const Options&) -> std::unique_ptr<ce::Backend> {
       auto backend = std::make_unique<ce::HeadlessBackend>();
       backend->SetStandalone();
       return backend;
     }},
#endif
};

// ZORVAT_BACKEND names one of kBackends, or nothing for the first.
bool KnownBackend(const std::string& name) {
  if (name.empty()) return true;
  for (const BackendEntry& entry : kBackends)
    if (name == entry.name) return true;
  std::fprintf(stderr, "zorvat: ZORVAT_BACKEND=%s is not a backend of this program; it may be",
               name.c_str());
  for (const BackendEntry& entry : kBackends)
    std::fprintf(stderr, "%s %s", &entry == kBackends ? "" : " or", entry.name);
  std::fputs("\n", stderr);
  return false;
}

std::unique_ptr<ce::Backend> CreateBackend(const Options& options) {
  for (const BackendEntry& entry : kBackends) {
    if (!options.backend.empty() && options.backend != entry.name) continue;
    if (auto backend = entry.create(options)) {
#ifdef ZORVAT_TEST_CLOCK
      if (auto at = ce::StoppedClock::FromEnvironment())
        return std::make_unique<ce::StoppedClock>(std::move(backend), *at);
#endif
      return backend;
    }
    if (options.backend.empty()) break;  // the desktop is the default; nothing falls back silently
  }
  return nullptr;
}

int ResetSettings(ce::DeviceSettings& settings) {
  // A running game would write its own values back when it ends.
  ce::InstanceLock running(ce::registry::HivePath(), ce::RuntimeFolder());
  if (running.GetState() == ce::InstanceLock::State::Taken) {
    std::fputs("zorvat: Zorvat is running; close it first\n", stderr);
    return 1;
  }
  // Putting the installed key back is one edit of the hive file: no device runs for it.
  ce::registry::Registry registry;
  LONG result = registry.Reinstall(ce::registry::InstallScript());
  if (result != ERROR_SUCCESS) {
    // A failure to read or write the file has been said with its reason.
    if (registry.LastFailure().empty())
      std::fprintf(stderr, "zorvat: cannot save %s: error %ld\n", registry.Hive().Path().c_str(),
                   static_cast<long>(result));
    return 1;
  }
  std::printf("zorvat: settings put back to their installed values in %s\n",
              registry.Hive().Path().c_str());
  if (!settings.Clear()) {
    std::fprintf(stderr, "zorvat: cannot remove %s\n", settings.Path().c_str());
    return 1;
  }
  return 0;
}

// Message 500 ends a start whose settings cannot be read. Its box does not say where they are
// or how to put them right; on the desktop, standard error says both while it is up.
void ExplainUnreadableSettings(ce::Device& device) {
  ce::WatchForUnreadableSettings([hive = device.Registry().Hive().Path()] {
    std::fprintf(stderr,
                 "zorvat: the settings in %s cannot be read; zorvat --reset-settings puts "
                 "the installed values back\n",
                 hive.c_str());
  });
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options) || !KnownBackend(options.backend)) return 2;
  ce::DeviceSettings settings(ce::DeviceSettings::DefaultPath());
  options.settings = &settings;
  if (options.resetSettings) return ResetSettings(settings);

  std::unique_ptr<ce::Backend> backend = CreateBackend(options);
  if (!backend) return 1;
  ce::Device device(std::move(backend));
  ExplainUnreadableSettings(device);
  const int code = ce::StartProgram(device);
  // A save that failed has been said; the exit code tells it too.
  if (code == 0 && (device.Registry().AnyChangeFailed() || settings.AnyChangeFailed())) return 1;
  return code;
}
