// The private runtime folder of this user's running devices: their sockets, the start lock and
// the instance locks of hives whose own folder cannot hold one.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>

namespace ce {

// The one ZORVAT_RUNTIME_DIR names, else the first that can be made safe of
// $XDG_RUNTIME_DIR/zorvat and /tmp/zorvat-<uid> (this user's own, closed to others, short enough
// for a socket's address); nothing when none can.
std::optional<std::filesystem::path> RuntimeFolder();

// A device's socket in the folder.
std::filesystem::path SocketOf(const std::filesystem::path& folder, pid_t pid);

}  // namespace ce
