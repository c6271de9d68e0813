// Text of the hive: UTF-8 in the file, wide characters in the API, names without case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ce::registry {

// Strict UTF-8: an overlong form, a surrogate, a code point past U+10FFFF or a truncated
// sequence makes the whole text undecodable.
std::optional<std::wstring> DecodeUtf8(std::string_view text);
// Fails on a surrogate or a value past U+10FFFF.
std::optional<std::string> EncodeUtf8(std::wstring_view text);

// The registry's comparison of key and value names: equal when they differ only in the
// case of letters (ASCII, Latin-1, Greek and Cyrillic).
bool SameName(std::wstring_view a, std::wstring_view b);

}  // namespace ce::registry
