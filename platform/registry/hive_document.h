// A hive as REGEDIT4 text: the keys and values of HKEY_LOCAL_MACHINE, with every line of the
// text that is not one of them (comments, other roots, lines it cannot read) kept as written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ce::registry {

// A key below HKEY_LOCAL_MACHINE, one name per level; empty for the root itself.
using KeyPath = std::vector<std::wstring>;

struct Value {
  uint32_t type = 0;
  std::vector<uint8_t> data;
  bool operator==(const Value&) const = default;
};

// Names the text can hold: a key name of 1 to 255 characters without a backslash, a value
// name of at most 16383; neither with a line break or a character UTF-8 cannot encode.
bool ValidKeyName(std::wstring_view name);
bool ValidValueName(std::wstring_view name);

class HiveDocument {
 public:
  // One key section of the text, with the values written under it.
  struct Section {
    KeyPath key;
    std::vector<std::pair<std::wstring, Value>> values;
  };

  // Reads any text and never fails. Text without the "REGEDIT4" first line holds no key at
  // all; in a hive, a line that is not well-formed holds nothing and is kept as it is.
  static HiveDocument Parse(std::string_view text);
  // A hive with no key: the header line alone.
  static HiveDocument Empty();

  bool HasHeader() const { return hasHeader_; }

  // A key exists when a section names it or one of its sub-keys; the root always exists.
  bool KeyExists(const KeyPath& key) const;
  // The value as the last line that names it says; null when no line does.
  const Value* FindValue(const KeyPath& key, std::wstring_view name) const;
  std::vector<Section> Sections() const;

  // Edits change only the lines they concern. Names must be valid (see above).
  void CreateKey(const KeyPath& key);
  void SetValue(const KeyPath& key, std::wstring_view name, const Value& value);
  // Removes the key and its sub-keys, keeping its parent; false when it did not exist.
  bool DeleteKey(const KeyPath& key);

  std::string Text() const;

 private:
  enum class Kind {
    Plain,    // whole lines that hold nothing, one after another: the header, blanks, comments,
              // lines not understood
    Broken,   // value data over several lines that cannot be read, kept as one piece
    Foreign,  // a bracketed line that is not a key of ours: another root, a deletion, malformed
    Section,  // a key of HKEY_LOCAL_MACHINE
    Value,    // a value under the section before it
  };
  struct Line {
    std::string text;  // as written, line endings included
    Kind kind = Kind::Plain;
    uint32_t entry = 0;  // Section: its key in keys_; Value: its name and data in values_
  };
  struct ValueEntry {
    uint32_t key;  // the section's, in keys_
    std::wstring name;
    Value value;
  };

  static Line TextLine(std::string text);
  bool Names(const Line& line, const KeyPath& key, std::wstring_view name) const;
  size_t SpanEnd(size_t section) const;
  bool EndsBlank() const;
  void KeepCommentsAbove(size_t section, size_t end, std::vector<Line>& kept) const;
  void Append(Line line);
  void Insert(size_t at, Line line);
  Line SectionLine(const KeyPath& key);
  Line SectionLine(std::string text, KeyPath key);
  Line ValueLine(uint32_t key, std::wstring_view name, const Value& value);
  std::string ValueText(std::wstring_view name, const Value& value) const;

  // Every edit and parse is one pass over the lines, so that any operation is linear in the
  // text; lines that hold nothing share one Line, so that blank lines cost their bytes alone.
  std::vector<Line> lines_;
  std::vector<KeyPath> keys_;
  std::vector<ValueEntry> values_;
  std::string eol_ = "\n";
  bool hasHeader_ = false;
};

}  // namespace ce::registry
