// libFuzzer: the hive's text. Any text parses, keeps every byte as written, and an edit of the
// program's values changes them alone.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "registry/hive_document.h"

namespace {

using ce::registry::HiveDocument;
using ce::registry::KeyPath;
using ce::registry::Value;

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "hive: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const HiveDocument doc = HiveDocument::Parse(text);
  Require(doc.Text() == text, "the text is not kept as written");
  if (!doc.HasHeader()) {
    Require(doc.Sections().empty(), "keys in a text that is not a hive");
    return 0;
  }

  // A save of the settings: the key created, one value set; everything else reads as before.
  const KeyPath zorvat = {L"SOFTWARE", L"VORKAL", L"Zorvat"};
  const Value size10{4, {10, 0, 0, 0}};
  HiveDocument edited = doc;
  edited.CreateKey(zorvat);
  edited.SetValue(zorvat, L"Size", size10);
  const HiveDocument again = HiveDocument::Parse(edited.Text());
  Require(again.Text() == edited.Text(), "an edited text does not read back as itself");
  const Value* set = again.FindValue(zorvat, L"Size");
  Require(set != nullptr && *set == size10, "the value set does not read back");
  const Value* changed = doc.FindValue(zorvat, L"Size");
  for (const HiveDocument::Section& section : doc.Sections()) {
    Require(again.KeyExists(section.key), "a key was lost");
    for (const auto& [name, value] : section.values) {
      const Value* before = doc.FindValue(section.key, name);
      if (before == changed) continue;  // the one value set, however its name is written
      const Value* kept = again.FindValue(section.key, name);
      Require(kept != nullptr, "a value was lost");
      Require(*kept == *before, "a value changed");
    }
  }
  // Deleting the key leaves the text readable and the key gone.
  edited.DeleteKey(zorvat);
  Require(!HiveDocument::Parse(edited.Text()).KeyExists(zorvat), "a deleted key is still there");
  return 0;
}
