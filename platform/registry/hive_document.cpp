#include "registry/hive_document.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "registry/text.h"

namespace ce::registry {

namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kRoot = "HKEY_LOCAL_MACHINE";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kMaxKeyName = 255;
constexpr size_t kMaxValueName = 16383;
// Hex data wraps before this column, as the format's writers do, with a trailing backslash.
constexpr size_t kHexWidth = 78;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Whether hex data goes on over the next line: it ends in a backslash after a comma (or right
// after the colon of "hex:"). A backslash anywhere else is part of a line that is not well-formed.
bool ContinuesHex(std::string_view logical) {
  return logical.size() >= 2 && logical.back() == '\\' &&
         (logical[logical.size() - 2] == ',' || logical[logical.size() - 2] == ':');
}

// Reads a text one physical line at a time, each with its line break.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ == text_.size(); }
  std::string_view Next() {
    const size_t newline = text_.find('\n', pos_);
    const size_t end = newline == std::string_view::npos ? text_.size() : newline + 1;
    const std::string_view line = text_.substr(pos_, end - pos_);
    pos_ = end;
    return line;
  }
  // Takes in one go the lines that cannot hold a key or a value, whose first character after
  // spaces is no bracket (nor, in a section, a quote or an @), and returns the text they make up.
  std::string_view SkipPlain(bool inSection) {
    const size_t start = pos_;
    while (pos_ < text_.size()) {
      size_t p = pos_;
      while (p < text_.size() && (text_[p] == ' ' || text_[p] == '\t' || text_[p] == '\r')) ++p;
      if (p < text_.size() &&
          (text_[p] == '[' || (inSection && (text_[p] == '"' || text_[p] == '@')))) {
        break;
      }
      const size_t newline = p < text_.size() && text_[p] == '\n' ? p : text_.find('\n', p);
      pos_ = newline == std::string_view::npos ? text_.size() : newline + 1;
    }
    return text_.substr(start, pos_ - start);
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Takes the lines that hex data ending in a backslash goes on over from the reader, into its
// logical line and its text. True when the text ended while the data still went on.
bool JoinContinuedHex(LineReader& reader, std::string& logical, std::string& text) {
  while (ContinuesHex(logical)) {
    logical.pop_back();
    if (reader.AtEnd()) return true;
    const std::string_view next = reader.Next();
    text += next;
    logical += Trim(next);
  }
  return false;
}

// The last physical line of a text, with its line break.
std::string_view LastPhysicalLine(std::string_view text) {
  if (text.size() < 2) return text;
  const size_t newline = text.rfind('\n', text.size() - 2);
  return newline == std::string_view::npos ? text : text.substr(newline + 1);
}

// Where the comment lines that end a text begin (its size when its last line is no comment).
size_t CommentTail(std::string_view text) {
  size_t cut = text.size();
  while (cut > 0) {
    const std::string_view last = LastPhysicalLine(text.substr(0, cut));
    if (!Trim(last).starts_with(';')) break;
    cut -= last.size();
  }
  return cut;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }

bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool StartsAscii(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameAscii(s.substr(0, prefix.size()), prefix);
}

bool SamePath(const KeyPath& a, const KeyPath& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameName(a[i], b[i])) return false;
  }
  return true;
}

// True when `key` is `path` or one of its ancestors.
bool IsPrefix(const KeyPath& key, const KeyPath& path) {
  if (key.size() > path.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    if (!SameName(key[i], path[i])) return false;
  }
  return true;
}

bool Encodable(std::wstring_view name) {
  return name.find_first_of(L"\r\n", 0, 3) == std::wstring_view::npos &&
         EncodeUtf8(name).has_value();
}

// A number of 1 to `maxDigits` hex digits, making up all of `s`.
std::optional<uint32_t> ParseHex(std::string_view s, size_t maxDigits) {
  if (s.empty() || s.size() > maxDigits) return std::nullopt;
  uint32_t n = 0;
  for (char c : s) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (LowerAscii(c) >= 'a' && LowerAscii(c) <= 'f') {
      digit = LowerAscii(c) - 'a' + 10;
    } else {
      return std::nullopt;
    }
    n = n * 16 + static_cast<uint32_t>(digit);
  }
  return n;
}

// Comma-separated bytes of one or two hex digits each; a final comma is allowed.
std::optional<std::vector<uint8_t>> ParseHexBytes(std::string_view s) {
  std::vector<uint8_t> bytes;
  s = Trim(s);
  if (s.empty()) return bytes;
  if (s.back() == ',') s.remove_suffix(1);
  for (size_t pos = 0;;) {
    const size_t comma = s.find(',', pos);
    const auto byte = ParseHex(Trim(s.substr(pos, comma - pos)), 2);
    if (!byte) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(*byte));
    if (comma == std::string_view::npos) return bytes;
    pos = comma + 1;
  }
}

// A quoted text from s[pos], which is the opening quote, with the escapes \\ and \"; on
// success pos is just past the closing quote.
std::optional<std::string> ParseQuoted(std::string_view s, size_t& pos) {
  std::string out;
  for (size_t i = pos + 1; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      pos = i + 1;
      return out;
    }
    if (c == '\\') {
      if (i + 1 == s.size() || (s[i + 1] != '\\' && s[i + 1] != '"')) return std::nullopt;
      c = s[++i];
    }
    out.push_back(c);
  }
  return std::nullopt;
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

Value StringValue(std::wstring_view text) {
  Value value{REG_SZ, std::vector<uint8_t>((text.size() + 1) * sizeof(wchar_t))};
  std::memcpy(value.data.data(), text.data(), text.size() * sizeof(wchar_t));
  return value;
}

// The text of REG_SZ data that can be written as a quoted string: whole characters ending in
// the one terminator, none of them a line break.
std::optional<std::wstring> PlainString(const std::vector<uint8_t>& data) {
  if (data.empty() || data.size() % sizeof(wchar_t) != 0) return std::nullopt;
  std::wstring text(data.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), data.data(), data.size());
  if (text.back() != L'\0') return std::nullopt;
  text.pop_back();
  if (text.find_first_of(L"\r\n", 0, 3) != std::wstring::npos) return std::nullopt;
  if (!EncodeUtf8(text)) return std::nullopt;
  return text;
}

struct ValueSyntax {
  std::wstring name;
  std::string_view data;  // everything after the '='
};

// The name and the data of a value line: "name"=data or @=data.
std::optional<ValueSyntax> SplitValue(std::string_view s) {
  s = Trim(s);
  ValueSyntax syntax;
  size_t pos = 0;
  if (s.starts_with('@')) {
    pos = 1;
  } else if (s.starts_with('"')) {
    const auto raw = ParseQuoted(s, pos);
    if (!raw) return std::nullopt;
    auto name = DecodeUtf8(*raw);
    if (!name || !ValidValueName(*name)) return std::nullopt;
    syntax.name = std::move(*name);
  } else {
    return std::nullopt;
  }
  while (pos < s.size() && IsSpace(s[pos])) ++pos;
  if (pos == s.size() || s[pos] != '=') return std::nullopt;
  syntax.data = Trim(s.substr(pos + 1));
  return syntax;
}

std::optional<Value> ParseData(std::string_view data) {
  if (data.starts_with('"')) {
    size_t pos = 0;
    const auto raw = ParseQuoted(data, pos);
    if (!raw || pos != data.size()) return std::nullopt;
    const auto text = DecodeUtf8(*raw);
    if (!text || text->find(L'\0') != std::wstring::npos) return std::nullopt;
    return StringValue(*text);
  }
  if (StartsAscii(data, "dword:")) {
    const auto n = ParseHex(data.substr(6), 8);
    if (!n) return std::nullopt;
    return Value{REG_DWORD,
                 {static_cast<uint8_t>(*n), static_cast<uint8_t>(*n >> 8),
                  static_cast<uint8_t>(*n >> 16), static_cast<uint8_t>(*n >> 24)}};
  }
  if (StartsAscii(data, "hex:")) {
    auto bytes = ParseHexBytes(data.substr(4));
    if (!bytes) return std::nullopt;
    return Value{REG_BINARY, std::move(*bytes)};
  }
  if (StartsAscii(data, "hex(")) {
    const size_t close = data.find(')');
    if (close == std::string_view::npos || close + 1 == data.size() || data[close + 1] != ':') {
      return std::nullopt;
    }
    const auto type = ParseHex(data.substr(4, close - 4), 8);
    auto bytes = ParseHexBytes(data.substr(close + 2));
    if (!type || !bytes) return std::nullopt;
    return Value{*type, std::move(*bytes)};
  }
  return std::nullopt;
}

// The key that the inside of a bracketed line names, when it is one of HKEY_LOCAL_MACHINE.
std::optional<KeyPath> ParseSection(std::string_view inside) {
  size_t slash = inside.find('\\');
  if (!SameAscii(inside.substr(0, slash), kRoot)) return std::nullopt;
  KeyPath key;
  while (slash != std::string_view::npos) {
    const size_t next = inside.find('\\', slash + 1);
    auto name = DecodeUtf8(inside.substr(slash + 1, next - slash - 1));
    if (!name || !ValidKeyName(*name)) return std::nullopt;
    key.push_back(std::move(*name));
    slash = next;
  }
  return key;
}

}  // namespace

bool ValidKeyName(std::wstring_view name) {
  return !name.empty() && name.size() <= kMaxKeyName && name.find(L'\\') == name.npos &&
         Encodable(name);
}

bool ValidValueName(std::wstring_view name) {
  return name.size() <= kMaxValueName && Encodable(name);
}

HiveDocument HiveDocument::Parse(std::string_view text) {
  HiveDocument doc;
  LineReader reader(text);
  if (reader.AtEnd()) return doc;
  const std::string_view header = reader.Next();
  std::string_view first = header;
  if (first.starts_with(kByteOrderMark)) first.remove_prefix(kByteOrderMark.size());
  doc.hasHeader_ = SameAscii(Trim(first), kHeader);
  if (!doc.hasHeader_) {
    doc.lines_.push_back(TextLine(std::string(text)));
    return doc;
  }
  if (first.ends_with("\r\n")) doc.eol_ = "\r\n";
  doc.lines_.push_back(TextLine(std::string(header)));

  constexpr uint32_t kNoSection = UINT32_MAX;
  uint32_t section = kNoSection;  // the key the lines belong to, if it is one of ours
  // Lines that hold nothing, read but not added yet: the piece of the text they make up, added
  // at once before the next line that holds something.
  std::string_view plain;
  const auto addPlain = [&] {
    if (plain.empty()) return;
    if (doc.lines_.back().kind == Kind::Plain) {
      doc.lines_.back().text += plain;
    } else {
      doc.lines_.push_back(TextLine(std::string(plain)));
    }
    plain = {};
  };
  const auto addToPlain = [&](std::string_view lines) {
    plain = plain.empty() ? lines : std::string_view(plain.data(), plain.size() + lines.size());
  };
  for (;;) {
    addToPlain(reader.SkipPlain(section != kNoSection));
    if (reader.AtEnd()) break;
    const std::string_view physical = reader.Next();
    const std::string_view content = Trim(physical);
    if (content.starts_with('[')) {
      // Any bracketed line ends the section before it, even one that is not a key of ours.
      section = kNoSection;
      std::optional<KeyPath> key;
      if (content.size() >= 2 && content.ends_with(']')) {
        key = ParseSection(content.substr(1, content.size() - 2));
      }
      addPlain();
      if (key) {
        doc.lines_.push_back(doc.SectionLine(std::string(physical), std::move(*key)));
        section = doc.lines_.back().entry;
      } else {
        doc.lines_.push_back(Line{std::string(physical), Kind::Foreign, 0});
      }
      continue;
    }
    if (section != kNoSection && (content.starts_with('"') || content.starts_with('@'))) {
      std::string logical(content);
      std::string written(physical);
      auto syntax = SplitValue(logical);
      if (syntax && StartsAscii(syntax->data, "hex")) {
        JoinContinuedHex(reader, logical, written);
        syntax = SplitValue(logical);
      }
      std::optional<Value> value;
      if (syntax) value = ParseData(syntax->data);
      if (value) {
        addPlain();
        doc.values_.push_back(ValueEntry{section, std::move(syntax->name), std::move(*value)});
        doc.lines_.push_back(Line{std::move(written), Kind::Value,
                                  static_cast<uint32_t>(doc.values_.size() - 1)});
        continue;
      }
      if (written.size() != physical.size()) {
        addPlain();
        doc.lines_.push_back(Line{std::move(written), Kind::Broken, 0});
        continue;
      }
    }
    addToPlain(physical);
  }
  addPlain();
  return doc;
}

HiveDocument HiveDocument::Empty() {
  HiveDocument doc;
  doc.hasHeader_ = true;
  doc.lines_.push_back(TextLine(std::string(kHeader) + doc.eol_));
  return doc;
}

bool HiveDocument::KeyExists(const KeyPath& key) const {
  if (key.empty()) return true;
  for (const Line& line : lines_) {
    if (line.kind == Kind::Section && IsPrefix(key, keys_[line.entry])) return true;
  }
  return false;
}

const Value* HiveDocument::FindValue(const KeyPath& key, std::wstring_view name) const {
  const Value* found = nullptr;
  for (const Line& line : lines_) {
    if (Names(line, key, name)) found = &values_[line.entry].value;
  }
  return found;
}

std::vector<HiveDocument::Section> HiveDocument::Sections() const {
  std::vector<Section> sections;
  for (const Line& line : lines_) {
    if (line.kind == Kind::Section) {
      sections.push_back(Section{keys_[line.entry], {}});
    } else if (line.kind == Kind::Value && !sections.empty()) {
      const ValueEntry& entry = values_[line.entry];
      sections.back().values.emplace_back(entry.name, entry.value);
    }
  }
  return sections;
}

void HiveDocument::CreateKey(const KeyPath& key) {
  if (KeyExists(key)) return;
  if (!EndsBlank()) Append(TextLine(eol_));
  Append(SectionLine(key));
}

void HiveDocument::SetValue(const KeyPath& key, std::wstring_view name, const Value& value) {
  // The last line that names the value takes the new one, keeping the name as written.
  for (size_t i = lines_.size(); i-- > 0;) {
    Line& line = lines_[i];
    if (Names(line, key, name)) {
      ValueEntry& entry = values_[line.entry];
      if (entry.value != value) {
        entry.value = value;
        line.text = ValueText(entry.name, value);
      }
      return;
    }
  }
  // A new value goes after the values of the key's last section.
  for (size_t i = lines_.size(); i-- > 0;) {
    if (lines_[i].kind == Kind::Section && SamePath(keys_[lines_[i].entry], key)) {
      size_t at = i + 1;
      for (size_t j = i + 1, end = SpanEnd(i); j < end; ++j) {
        if (lines_[j].kind == Kind::Value) at = j + 1;
      }
      Insert(at, ValueLine(lines_[i].entry, name, value));
      return;
    }
  }
  // A key that has no section of its own (it is new, or only a parent) gets one.
  if (!EndsBlank()) Append(TextLine(eol_));
  Append(SectionLine(key));
  Append(ValueLine(lines_.back().entry, name, value));
}

bool HiveDocument::DeleteKey(const KeyPath& key) {
  if (key.empty() || !KeyExists(key)) return false;
  // One pass: the lines kept are moved into a new list, the key's sections left out.
  std::vector<Line> kept;
  kept.reserve(lines_.size());
  size_t first = lines_.size();
  for (size_t i = 0; i < lines_.size();) {
    if (lines_[i].kind == Kind::Section && IsPrefix(key, keys_[lines_[i].entry])) {
      const size_t end = SpanEnd(i);
      first = std::min(first, kept.size());
      KeepCommentsAbove(i, end, kept);
      i = end;
    } else {
      kept.push_back(std::move(lines_[i++]));
    }
  }
  lines_ = std::move(kept);
  // The parent stays, though it may have existed only through this key.
  const KeyPath parent(key.begin(), key.end() - 1);
  if (!KeyExists(parent)) {
    if (first < lines_.size()) {
      Insert(first, TextLine(eol_));
      Insert(first, SectionLine(parent));
    } else {
      CreateKey(parent);
    }
  }
  return true;
}

std::string HiveDocument::Text() const {
  size_t size = 0;
  for (const Line& line : lines_) size += line.text.size();
  std::string text;
  text.reserve(size);
  for (const Line& line : lines_) text += line.text;
  return text;
}

HiveDocument::Line HiveDocument::TextLine(std::string text) {
  return Line{std::move(text), Kind::Plain, 0};
}

bool HiveDocument::Names(const Line& line, const KeyPath& key, std::wstring_view name) const {
  if (line.kind != Kind::Value) return false;
  const ValueEntry& entry = values_[line.entry];
  return SameName(entry.name, name) && SamePath(keys_[entry.key], key);
}

size_t HiveDocument::SpanEnd(size_t section) const {
  size_t end = section + 1;
  while (end < lines_.size() && lines_[end].kind != Kind::Section &&
         lines_[end].kind != Kind::Foreign) {
    ++end;
  }
  return end;
}

bool HiveDocument::EndsBlank() const {
  if (lines_.empty()) return true;
  const Line& last = lines_.back();
  return Trim(last.kind == Kind::Plain ? LastPhysicalLine(last.text) : last.text).empty();
}

// Comments just above the next bracketed line are about what follows them: those at the end of
// the section's span stay when the section goes.
void HiveDocument::KeepCommentsAbove(size_t section, size_t end,
                                     std::vector<Line>& kept) const {
  if (end == lines_.size()) return;
  size_t from = end;
  size_t cut = 0;  // where the comments begin in lines_[from], the first line that holds some
  while (from > section + 1 && lines_[from - 1].kind == Kind::Plain) {
    const size_t tail = CommentTail(lines_[from - 1].text);
    if (tail == lines_[from - 1].text.size()) break;
    --from;
    cut = tail;
    if (tail > 0) break;
  }
  for (size_t i = from; i < end; ++i) {
    const std::string& text = lines_[i].text;
    kept.push_back(TextLine(i == from ? text.substr(cut) : text));
  }
}

void HiveDocument::Append(Line line) { Insert(lines_.size(), std::move(line)); }

void HiveDocument::Insert(size_t at, Line line) {
  // The line before may be the last of a text that did not end with a line break, and it may be
  // hex data that the text ended in the middle of: an empty line ends that data, so that the new
  // line is not read as more of it.
  if (at > 0) {
    Line& before = lines_[at - 1];
    if (!before.text.ends_with('\n')) before.text += eol_;
    const std::string_view last =
        before.kind == Kind::Plain ? LastPhysicalLine(before.text) : before.text;
    LineReader reader(last);
    std::string logical(Trim(reader.Next()));
    std::string ignored;
    if (JoinContinuedHex(reader, logical, ignored)) before.text += eol_;
  }
  lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(at), std::move(line));
}

HiveDocument::Line HiveDocument::SectionLine(const KeyPath& key) {
  std::string text = "[" + std::string(kRoot);
  for (const std::wstring& name : key) text += "\\" + EncodeUtf8(name).value();
  return SectionLine(text + "]" + eol_, key);
}

HiveDocument::Line HiveDocument::SectionLine(std::string text, KeyPath key) {
  keys_.push_back(std::move(key));
  return Line{std::move(text), Kind::Section, static_cast<uint32_t>(keys_.size() - 1)};
}

HiveDocument::Line HiveDocument::ValueLine(uint32_t key, std::wstring_view name,
                                           const Value& value) {
  std::string text = ValueText(name, value);
  values_.push_back(ValueEntry{key, std::wstring(name), value});
  return Line{std::move(text), Kind::Value, static_cast<uint32_t>(values_.size() - 1)};
}

std::string HiveDocument::ValueText(std::wstring_view name, const Value& value) const {
  std::string text = name.empty() ? "@" : Quote(EncodeUtf8(name).value());
  text += '=';
  const auto plain = value.type == REG_SZ ? PlainString(value.data) : std::nullopt;
  char buffer[24];
  if (value.type == REG_DWORD && value.data.size() == 4) {
    const uint32_t n = value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                       static_cast<uint32_t>(value.data[3]) << 24;
    std::snprintf(buffer, sizeof buffer, "dword:%08x", n);
    text += buffer;
  } else if (plain) {
    text += Quote(EncodeUtf8(*plain).value());
  } else {
    if (value.type == REG_BINARY) {
      text += "hex:";
    } else {
      std::snprintf(buffer, sizeof buffer, "hex(%x):", value.type);
      text += buffer;
    }
    size_t column = text.size();
    for (size_t i = 0; i < value.data.size(); ++i) {
      const bool last = i + 1 == value.data.size();
      std::snprintf(buffer, sizeof buffer, last ? "%02x" : "%02x,", value.data[i]);
      const size_t width = std::strlen(buffer);
      if (i > 0 && column + width > kHexWidth) {
        text += "\\" + eol_ + "  ";
        column = 2;
      }
      text += buffer;
      column += width;
    }
  }
  return text + eol_;
}

}  // namespace ce::registry
