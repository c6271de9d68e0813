#include "registry/hive_update.h"

#include "registry/hive_file.h"

namespace ce::registry {

LONG EditAndWrite(const std::filesystem::path& path, const std::string& old,
                  const std::function<LONG(HiveDocument&)>& edit) {
  HiveDocument doc = HiveDocument::Parse(old);
  const bool notHive = !doc.HasHeader();
  if (notHive) doc = HiveDocument::Empty();
  const std::string before = doc.Text();
  if (const LONG result = edit(doc); result != ERROR_SUCCESS) return result;
  const std::string text = doc.Text();
  if (text == before) return ERROR_SUCCESS;

  std::filesystem::path bad = path;
  bad += ".bad";
  if (notHive && !old.empty() && !WriteAtomically(bad, old)) return ERROR_ACCESS_DENIED;
  return WriteAtomically(path, text) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

}  // namespace ce::registry
