#include "registry/hive_update.h"

#include "registry/hive_file.h"

namespace ce::registry {

LONG EditAndWrite(const std::filesystem::path& path, const std::string& old,
                  const std::function<LONG(HiveDocument&)>& edit, std::string& failure) {
  HiveDocument doc = HiveDocument::Parse(old);
  const bool notHive = !doc.HasHeader();
  if (notHive) doc = HiveDocument::Empty();
  const std::string before = doc.Text();
  if (const LONG result = edit(doc); result != ERROR_SUCCESS) return result;
  const std::string text = doc.Text();
  if (text == before) return ERROR_SUCCESS;
  // A hive that the next read would refuse is not written.
  if (text.size() > kMaxHiveSize) {
    failure = "the new text would hold " + TooLarge(text.size());
    return ERROR_ACCESS_DENIED;
  }

  std::filesystem::path bad = path;
  bad += ".bad";
  if (notHive && !old.empty() && !WriteAtomically(bad, old, &failure)) return ERROR_ACCESS_DENIED;
  return WriteAtomically(path, text, &failure) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

std::string TooLarge(size_t size) {
  return std::to_string(size) + " bytes, more than the " + std::to_string(kMaxHiveSize) +
         " a hive may hold";
}

}  // namespace ce::registry
