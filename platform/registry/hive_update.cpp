#include "registry/hive_update.h"

#include <cstdio>

#include "registry/hive_file.h"
#include "registry/registry.h"

namespace ce::registry {

namespace {

// The keys of a hive that installing the program makes, with their values, and nothing else.
HiveDocument ProgramKeysOf(const HiveDocument& doc) {
  HiveDocument installed = HiveDocument::Empty();
  for (const HiveDocument::Section& s : HiveDocument::Parse(InstallScript()).Sections())
    installed.CreateKey(s.key);
  HiveDocument kept = HiveDocument::Empty();
  for (const HiveDocument::Section& s : doc.Sections()) {
    if (!installed.KeyExists(s.key)) continue;
    kept.CreateKey(s.key);
    for (const auto& [name, value] : s.values) kept.SetValue(s.key, name, value);
  }
  return kept;
}

}  // namespace

LONG EditAndWrite(const std::filesystem::path& path, const std::string& old,
                  const std::function<LONG(HiveDocument&)>& edit, std::string& failure) {
  HiveDocument doc = HiveDocument::Parse(old);
  const bool notHive = !doc.HasHeader();
  if (notHive) doc = HiveDocument::Empty();
  const std::string before = doc.Text();
  if (const LONG result = edit(doc); result != ERROR_SUCCESS) return result;
  const std::string text = doc.Text();
  if (text == before) return ERROR_SUCCESS;
  std::filesystem::path bad = path;
  bad += ".bad";
  // A hive that the next read would refuse is not written. Rather than let the change fail, and
  // with it every save of the program's values until the next start refuses what is left, the
  // hive keeps the program's own keys alone, and the old text is kept beside it, as a text that
  // is not a hive is.
  if (text.size() > kMaxHiveSize) {
    HiveDocument kept = ProgramKeysOf(notHive ? HiveDocument::Empty() : HiveDocument::Parse(old));
    if (const LONG result = edit(kept); result != ERROR_SUCCESS) return result;
    const std::string smaller = kept.Text();
    if (smaller.size() > kMaxHiveSize) {
      failure = "the new text would hold " + TooLarge(smaller.size());
      return ERROR_ACCESS_DENIED;
    }
    if (!WriteAtomically(bad, old, &failure)) return ERROR_ACCESS_DENIED;
    std::fprintf(stderr,
                 "zorvat: %s would hold %s: its text is kept in %s, and the hive keeps the "
                 "program's own keys alone\n",
                 path.c_str(), TooLarge(text.size()).c_str(), bad.c_str());
    return WriteAtomically(path, smaller, &failure) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
  }
  if (notHive && !old.empty() && !WriteAtomically(bad, old, &failure)) return ERROR_ACCESS_DENIED;
  return WriteAtomically(path, text, &failure) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

std::string TooLarge(size_t size) {
  return std::to_string(size) + " bytes, more than the " + std::to_string(kMaxHiveSize) +
         " a hive may hold";
}

}  // namespace ce::registry
