// The hive in the browser: an item of the page's local storage, "zorvat/registry.reg", holding
// the same REGEDIT4 text as the desktop's file. A path names an item; there are no folders.
//
// The storage writes an item whole and at once, and an update reads the item, edits the text
// and writes it back in one step of the page's script, which no other tab's script interleaves
// with; so an update needs no lock and leaves no temporary item behind.
//
// A site may be refused the storage (storage turned off for it, a private window of some
// browsers) or find it full. The hive then lives in the page's memory, as the handheld's
// registry lives in its memory: an item that the storage refused to write is kept in memory and
// read from there, and once the storage cannot be read at all, every item is; the program runs
// on it as on a stored one. The page is told once (zorvat.onSettingsNotKept, with the name of
// the storage's error), so that it can say that the settings will not outlast it.
#include "registry/hive_file.h"

#include <emscripten.h>

#include "registry/hive_update.h"

namespace ce::registry {

namespace {

// The items of the storage as the hive sees them, on the module: its local storage, or the
// memory where the storage refuses.
EM_JS(void, JsOpenStorage, (), {
  if (Module["hiveStorage"]) return;
  var memory = new Map();
  var storage = {readable: true, told: false};
  // The storage has refused something, for the first time: the page hears why.
  storage.refused = function(error) {
    if (storage.told) return;
    storage.told = true;
    console.warn("Zorvat keeps its settings in memory:", error);
    var zorvat = globalThis["zorvat"];
    if (zorvat && zorvat["onSettingsNotKept"]) zorvat["onSettingsNotKept"](error && error.name ? error.name : String(error));
  };
  // An item's text, or null when there is none.
  storage.get = function(key) {
    if (memory.has(key)) return memory.get(key);
    if (!storage.readable) return null;
    try {
      return localStorage.getItem(key);
    } catch (e) {
      storage.readable = false;
      storage.refused(e);
      return null;
    }
  };
  storage.set = function(key, text) {
    if (storage.readable) {
      try {
        localStorage.setItem(key, text);
        memory.delete(key);
        return;
      } catch (e) {
        storage.refused(e);
      }
    }
    memory.set(key, text);
  };
  Module["hiveStorage"] = storage;
});

// The item's length in bytes of UTF-8, its text left for JsTakeItem; -1 when there is no such
// item.
EM_JS(int, JsReadItem, (const char* key), {
  const text = Module["hiveStorage"].get(UTF8ToString(key));
  if (text === null) return -1;
  Module["storageText"] = new TextEncoder().encode(text);
  return Module["storageText"].length;
});

// Copies the text JsReadItem left into `out`, or only lets go of it when `out` is null.
EM_JS(void, JsTakeItem, (char* out), {
  if (out) HEAPU8.set(Module["storageText"], out);
  delete Module["storageText"];
});

EM_JS(void, JsWriteItem, (const char* key, const char* text, int length), {
  Module["hiveStorage"].set(UTF8ToString(key), new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});

enum class ItemState { Missing, Read, TooLarge };

struct Item {
  ItemState state;
  std::string text;
  std::string failure;  // why it cannot be read
};

Item ReadItem(const std::filesystem::path& path) {
  JsOpenStorage();
  const int length = JsReadItem(path.c_str());
  if (length < 0) return {ItemState::Missing, {}, {}};
  if (static_cast<size_t>(length) > kMaxHiveSize) {
    JsTakeItem(nullptr);
    return {ItemState::TooLarge, {}, "it holds " + TooLarge(static_cast<size_t>(length))};
  }
  std::string text(static_cast<size_t>(length), '\0');
  JsTakeItem(text.data());
  return {ItemState::Read, std::move(text), {}};
}

}  // namespace

std::filesystem::path HivePath() { return "zorvat/registry.reg"; }

// The storage has no folders: there is nothing to make.
bool MakeFolders(const std::filesystem::path& /*folder*/) { return true; }

// An item the storage refuses is kept in memory: a write always takes.
bool WriteAtomically(const std::filesystem::path& path, const std::string& text,
                     std::string* /*failure*/) {
  JsOpenStorage();
  JsWriteItem(path.c_str(), text.data(), static_cast<int>(text.size()));
  return true;
}

// As with a file that cannot be read, an item too large to be a hive is not taken for a missing
// hive, so that nothing installs over what it holds.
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
  if (old.state == ItemState::TooLarge) {
    failure_ = old.failure;
    return ERROR_ACCESS_DENIED;
  }
  return EditAndWrite(path_, old.text, edit, failure_);
}

}  // namespace ce::registry
