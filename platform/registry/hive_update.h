// The part of HiveFile::Update that is the same wherever the hive's text is kept.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>

#include "registry/hive_document.h"

namespace ce::registry {

// `old` is the text stored under `path` now (empty when there is none). Lets `edit` change the
// hive it holds (none when it is not a hive) and, when `edit` returns ERROR_SUCCESS and the text
// changed, stores the new text with WriteAtomically, after keeping an old text that is not a
// hive under the path with ".bad" added. A new text larger than kMaxHiveSize is not stored:
// the old text is kept under that name instead (said on standard error), and the hive holds
// what `edit` makes of the program's own keys alone (those installing it makes). ERROR_ACCESS_DENIED when a write fails or even that is
// too large, with `failure` saying why.
LONG EditAndWrite(const std::filesystem::path& path, const std::string& old,
                  const std::function<LONG(HiveDocument&)>& edit, std::string& failure);

// The words for a hive of `size` bytes, larger than kMaxHiveSize.
std::string TooLarge(size_t size);

}  // namespace ce::registry
