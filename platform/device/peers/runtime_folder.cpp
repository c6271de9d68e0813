#include "device/peers/runtime_folder.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace ce {

namespace {

// Whether a folder can hold this user's sockets, made if missing: it must belong to this user,
// be closed to others and be short enough for a socket's address.
bool Private(const std::filesystem::path& folder) {
  if (SocketOf(folder, ::getpid()).string().size() >= sizeof(sockaddr_un::sun_path)) return false;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st{};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
    return false;
  return (st.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

}  // namespace

std::filesystem::path SocketOf(const std::filesystem::path& folder, pid_t pid) {
  return folder / (std::to_string(pid) + ".sock");
}

std::optional<std::filesystem::path> RuntimeFolder() {
  if (const char* dir = std::getenv("ZORVAT_RUNTIME_DIR"); dir != nullptr && *dir != 0) {
    if (Private(dir)) return std::filesystem::path(dir);
    return std::nullopt;
  }
  std::vector<std::filesystem::path> candidates;
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && *xdg != 0)
    candidates.push_back(std::filesystem::path(xdg) / "zorvat");
  candidates.push_back("/tmp/zorvat-" + std::to_string(geteuid()));
  for (const auto& folder : candidates)
    if (Private(folder)) return folder;
  return std::nullopt;
}

}  // namespace ce
