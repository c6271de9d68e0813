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
    Other,    // comment, blank, the header, anything not understood
    Foreign,  // a bracketed line that is not a key of ours: another root, a deletion, malformed
    Section,  // a key of HKEY_LOCAL_MACHINE
    Value,    // a value under the section before it
  };
  struct Line {
    std::string text;  // as written, line endings included
    Kind kind = Kind::Other;
    KeyPath key;        // Section, Value
    std::wstring name;  // Value
    Value value;        // Value
  };

  static Line TextLine(std::string text);
  size_t SpanEnd(size_t section) const;
  void Append(Line line);
  void Insert(size_t at, Line line);
  Line SectionLine(const KeyPath& key) const;
  Line ValueLine(const KeyPath& key, std::wstring_view name, const Value& value) const;

  std::vector<Line> lines_;
  std::string eol_ = "\n";
  bool hasHeader_ = false;
};

}  // namespace ce::registry
