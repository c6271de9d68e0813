// The hive in the browser: an item of the page's local storage, "zorvat/registry.reg", holding
// the same REGEDIT4 text as the desktop's file. A path names an item; there are no folders.
//
// The storage writes an item whole and at once, and an update reads the item, edits the text
// and writes it back in one step of the page's script, which no other tab's script interleaves
// with; so an update needs no lock and leaves no temporary item behind. A storage that is full
// or refused (a quota, a private window, storage turned off for the site) fails the write, and
// the update says so; nothing pretends that it was saved.
#include "registry/hive_file.h"

#include <emscripten.h>

#include "registry/hive_update.h"

namespace ce::registry {

namespace {

// The item's length in bytes of UTF-8, its text left for JsTakeItem; -1 when there is no such
// item, -2 when the storage cannot be read.
EM_JS(int, JsReadItem, (const char* key), {
  try {
    const text = localStorage.getItem(UTF8ToString(key));
    if (text === null) return -1;
    Module["storageText"] = new TextEncoder().encode(text);
    return Module["storageText"].length;
  } catch (e) {
    return -2;
  }
});

// Copies the text JsReadItem left into `out`, or only lets go of it when `out` is null.
EM_JS(void, JsTakeItem, (char* out), {
  if (out) HEAPU8.set(Module["storageText"], out);
  delete Module["storageText"];
});

// 0 when the storage refused the text.
EM_JS(int, JsWriteItem, (const char* key, const char* text, int length), {
  try {
    localStorage.setItem(UTF8ToString(key), new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
    return 1;
  } catch (e) {
    return 0;
  }
});

enum class ItemState { Missing, Read, Unreadable };

struct Item {
  ItemState state;
  std::string text;
  std::string failure;  // why it is Unreadable
};

Item ReadItem(const std::filesystem::path& path) {
  const int length = JsReadItem(path.c_str());
  if (length == -1) return {ItemState::Missing, {}, {}};
  if (length < 0) return {ItemState::Unreadable, {}, "the browser's storage cannot be read"};
  if (static_cast<size_t>(length) > kMaxHiveSize) {
    JsTakeItem(nullptr);
    return {ItemState::Unreadable, {}, "it holds " + TooLarge(static_cast<size_t>(length))};
  }
  std::string text(static_cast<size_t>(length), '\0');
  JsTakeItem(text.data());
  return {ItemState::Read, std::move(text), {}};
}

}  // namespace

std::filesystem::path HivePath() { return "zorvat/registry.reg"; }

// The storage has no folders: there is nothing to make.
bool MakeFolders(const std::filesystem::path& /*folder*/) { return true; }

bool WriteAtomically(const std::filesystem::path& path, const std::string& text,
                     std::string* failure) {
  if (JsWriteItem(path.c_str(), text.data(), static_cast<int>(text.size())) != 0) return true;
  if (failure != nullptr) {
    *failure = "the browser's storage refused it (full, or turned off for the site)";
  }
  return false;
}

// As with a file that cannot be read, a storage that cannot be read is not taken for a missing
// hive, so that nothing installs over what it may hold.
bool HiveFile::Exists() const { return ReadItem(path_).state != ItemState::Missing; }

HiveDocument HiveFile::Load() const {
  const Item item = ReadItem(path_);
  return HiveDocument::Parse(item.state == ItemState::Read ? item.text : "");
}

// There is no lock to wait for.
LONG HiveFile::Update(const std::function<LONG(HiveDocument&)>& edit,
                      std::chrono::seconds /*patience*/) {
  failure_.clear();
  if (path_.empty()) {
    failure_ = "it has no name";
    return ERROR_ACCESS_DENIED;
  }
  const Item old = ReadItem(path_);
  if (old.state == ItemState::Unreadable) {
    failure_ = old.failure;
    return ERROR_ACCESS_DENIED;
  }
  return EditAndWrite(path_, old.text, edit, failure_);
}

}  // namespace ce::registry
