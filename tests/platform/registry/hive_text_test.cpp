// The hive's text: what is read from any file, and what an edit leaves of the rest.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "registry/hive_document.h"
#include "registry_fixture.h"

namespace registry_test {
namespace {

using ce::registry::HiveDocument;
using ce::registry::KeyPath;
using ce::registry::Value;

const KeyPath kZorvat = {L"SOFTWARE", L"VORKAL", L"Zorvat"};

Value Dword(uint32_t n) {
  return Value{REG_DWORD,
               {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)}};
}

struct ParseCase {
  const char* label;
  std::string text;
  bool key;                   // whether SOFTWARE\VORKAL\Zorvat exists
  std::optional<Value> size;  // what its "Size" value holds
};

std::string Hive(const std::string& body) {
  return "REGEDIT4\n\n" + std::string(kZorvatSection) + "\n" + body;
}

constexpr char kGarbage[] = "\x00\xFF[\x01\n\x80]\"\x00=\n@=hex(\n\\\\\n\xC3";

std::vector<ParseCase> ParseCases() {
  const std::string wellFormed = Hive("\"Size\"=dword:0000000a\n");
  return {
      {"empty", "", false, {}},
      {"header alone", "REGEDIT4", false, {}},
      {"no header", wellFormed.substr(10), false, {}},
      {"another format's header",
       "Windows Registry Editor Version 5.00\n\n" + wellFormed.substr(10), false, {}},
      {"UTF-16", std::string("\xFF\xFER\0E\0G\0", 8) + wellFormed, false, {}},
      {"byte-order mark and CRLF",
       "\xEF\xBB\xBFREGEDIT4\r\n\r\n" + std::string(kZorvatSection) +
           "\r\n\"Size\"=dword:0000000a\r\n",
       true, Dword(10)},
      {"truncated in a key", wellFormed.substr(0, 40), false, {}},
      {"truncated in a value", Hive("\"Size\"=dwo"), true, {}},
      {"truncated in continued hex", Hive("\"Size\"=hex:0a,00,\\"), true,
       Value{REG_BINARY, {0x0A, 0x00}}},
      {"binary garbage", "REGEDIT4\n" + std::string(kGarbage, sizeof kGarbage - 1), false, {}},
      {"very long line", "REGEDIT4\n" + std::string(1 << 20, 'x') + "\n" + wellFormed.substr(10),
       true, Dword(10)},
      {"key and value repeated",
       wellFormed + "\"Size\"=dword:0000000b\n\n" + std::string(kZorvatSection) +
           "\n\"Size\"=dword:0000000c\n",
       true, Dword(12)},
      {"unknown type", Hive("\"Size\"=hex(1234abcd):0a,00,00,00\n"), true,
       Value{0x1234ABCD, {0x0A, 0, 0, 0}}},
      {"dword of nine digits", Hive("\"Size\"=dword:00000000a\n"), true, {}},
      {"dword of one digit", Hive("\"Size\"=dword:a\n"), true, Dword(10)},
      {"dword that is not hex", Hive("\"Size\"=dword:0000000g\n"), true, {}},
      {"odd hex", Hive("\"Size\"=hex:a,b,c\n"), true, Value{REG_BINARY, {0xA, 0xB, 0xC}}},
      {"hex with an empty byte", Hive("\"Size\"=hex:0a,,00\n"), true, {}},
      {"hex with a long byte", Hive("\"Size\"=hex:100\n"), true, {}},
      {"hex type not closed", Hive("\"Size\"=hex(4:0a,00,00,00\n"), true, {}},
      {"continued hex", Hive("\"Size\"=hex(4):0a,\\\r\n  00,\\\n   00,00\n"), true, Dword(10)},
      {"unterminated string", Hive("\"Size\"=\"ten\n"), true, {}},
      {"unknown escape", Hive("\"Size\"=\"t\\en\"\n"), true, {}},
      {"name not closed", Hive("\"Size=dword:0000000a\n"), true, {}},
      {"non-UTF-8 key", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat\xC0]\n", false,
       {}},
      {"non-UTF-8 string", Hive("\"Size\"=\"\xE8\xBF\"\n"), true, {}},
      {"value before any key", "REGEDIT4\n\"Size\"=dword:0000000a\n", false, {}},
      {"another root", "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\VORKAL\\Zorvat]\n", false, {}},
      {"a deletion", "REGEDIT4\n\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n", false, {}},
      {"empty key name", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\\\VORKAL\\Zorvat]\n", false,
       {}},
      {"root in lower case",
       "REGEDIT4\n[hkey_local_machine\\software\\vorkal\\zorvat]\n\"size\" = dword:0000000a\n",
       true, Dword(10)},
      // A broken key line ends the key before it: the value below it belongs to no key.
      {"broken key line between",
       Hive("[HKEY_LOCAL_MACHINE\\SOFTWARE\n\"Size\"=dword:0000000a\n"), true, {}},
      {"comments and blanks", Hive("; Size\n\n  ;\"Size\"=dword:1\n\"Size\"=dword:a ; ten\n"),
       true, {}},
  };
}

TEST(HiveText, AnyTextParsesToWhatIsWellFormedAndIsKeptAsWritten) {
  for (const ParseCase& c : ParseCases()) {
    SCOPED_TRACE(c.label);
    const HiveDocument doc = HiveDocument::Parse(c.text);
    EXPECT_EQ(doc.Text(), c.text);
    EXPECT_EQ(doc.KeyExists(kZorvat), c.key);
    const Value* size = doc.FindValue(kZorvat, L"Size");
    EXPECT_EQ(size != nullptr, c.size.has_value());
    if (size != nullptr && c.size) {
      EXPECT_EQ(*size, *c.size);
    }
  }
}

TEST(HiveText, EveryTruncationOfAHiveParsesAndIsKept) {
  const std::string text =
      "\xEF\xBB\xBFREGEDIT4\r\n\r\n; settings\r\n" + std::string(kZorvatSection) +
      "\r\n\"Size\"=dword:0000000a\r\n\"Name\"=\"Zor\\\"vat\\\\\"\r\n@=hex(7):41,00,\\\r\n"
      "  42,00,00,00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n\"Colour\"=hex:01,02\r\n";
  for (size_t length = 0; length <= text.size(); ++length) {
    const std::string prefix = text.substr(0, length);
    EXPECT_EQ(HiveDocument::Parse(prefix).Text(), prefix) << "length " << length;
  }
  const HiveDocument whole = HiveDocument::Parse(text);
  ASSERT_NE(whole.FindValue(kZorvat, L""), nullptr);
  EXPECT_EQ(*whole.FindValue(kZorvat, L""), (Value{7, {0x41, 0, 0x42, 0, 0, 0}}));
  ASSERT_NE(whole.FindValue({L"SOFTWARE", L"Other"}, L"Colour"), nullptr);
}

TEST(HiveText, ValuesOfEveryKindReadBackAsWritten) {
  std::vector<uint8_t> long_bytes(200);
  for (size_t i = 0; i < long_bytes.size(); ++i) long_bytes[i] = static_cast<uint8_t>(i * 7);
  const auto wide = [](std::wstring_view s) {
    std::vector<uint8_t> bytes((s.size() + 1) * sizeof(wchar_t));
    std::memcpy(bytes.data(), s.data(), s.size() * sizeof(wchar_t));
    return bytes;
  };
  const std::pair<std::wstring, Value> values[] = {
      {L"Dword", Dword(0x89ABCDEF)},
      {L"Long dword", Value{REG_DWORD, {1, 2, 3, 4, 5, 6, 7, 8}}},
      {L"Short dword", Value{REG_DWORD, {1}}},
      {L"Binary", Value{REG_BINARY, long_bytes}},
      {L"Empty", Value{REG_BINARY, {}}},
      {L"None", Value{REG_NONE, {0xFF}}},
      {L"String", Value{REG_SZ, wide(L"a \"quoted\" \\ path ü")}},
      {L"Empty string", Value{REG_SZ, wide(L"")}},
      {L"Two lines", Value{REG_SZ, wide(L"one\ntwo")}},
      {L"Odd string", Value{REG_SZ, {0x41, 0x00, 0x00}}},
      {L"Type past 16 bits", Value{0xFFFFFFFF, {0x01}}},
      {L"", Dword(5)},
      {L"Name with \"quotes\" and \\", Dword(6)},
      {L"Ünïcödé 名前", Dword(7)},
  };
  HiveDocument doc = HiveDocument::Empty();
  for (const auto& [name, value] : values) doc.SetValue(kZorvat, name, value);
  const std::string text = doc.Text();
  const HiveDocument reread = HiveDocument::Parse(text);
  for (const auto& [name, value] : values) {
    const Value* found = reread.FindValue(kZorvat, name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, value);
  }
  // Long hex data goes on over lines narrower than 80 columns.
  size_t lineStart = 0;
  for (size_t newline; (newline = text.find('\n', lineStart)) != std::string::npos;) {
    if (text.compare(lineStart, 8, "\"Binary\"") == 0 || text[lineStart] == ' ') {
      EXPECT_LT(newline - lineStart, 80u);
    }
    lineStart = newline + 1;
  }
  EXPECT_NE(text.find("\"Binary\"=hex:00,07,0e,"), std::string::npos);
  EXPECT_NE(text.find("\"Dword\"=dword:89abcdef\n"), std::string::npos);
  EXPECT_NE(text.find("@=dword:00000005\n"), std::string::npos);
}

TEST(HiveText, DeletingAKeyRemovesItsSubKeysAndKeepsItsParent) {
  const std::string text =
      "REGEDIT4\n\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n\"Size\"=dword:0000000a\n\n"
      "[HKEY_CURRENT_USER\\Kept]\n\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat\\Scores]\n\"Best\"=dword:00000001\n\n"
      "; the other program\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n";
  HiveDocument doc = HiveDocument::Parse(text);
  EXPECT_TRUE(doc.DeleteKey(kZorvat));
  EXPECT_FALSE(doc.DeleteKey(kZorvat));
  EXPECT_FALSE(doc.KeyExists(kZorvat));
  EXPECT_FALSE(doc.KeyExists({L"SOFTWARE", L"VORKAL", L"Zorvat", L"Scores"}));
  EXPECT_TRUE(doc.KeyExists({L"SOFTWARE", L"VORKAL"}));
  EXPECT_EQ(doc.Text(),
            "REGEDIT4\n\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL]\n\n"
            "[HKEY_CURRENT_USER\\Kept]\n\n"
            "; the other program\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n");
}

TEST(HiveText, LinesAddedAfterHexThatRunsOffTheEndStayLinesOfTheirOwn) {
  // The last line of hex data asks for one more line that the file does not have.
  const KeyPath other = {L"SOFTWARE", L"Other"};
  for (const char* end : {"\\", "\\\n", "\\  \r\n", "\\\n\\\n"}) {
    SCOPED_TRACE(end);
    HiveDocument doc = HiveDocument::Parse(
        std::string("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n\"Bin\"=hex:01,02,") + end);
    const Value bin{REG_BINARY, {1, 2}};
    ASSERT_NE(doc.FindValue(other, L"Bin"), nullptr);
    EXPECT_EQ(*doc.FindValue(other, L"Bin"), bin);
    doc.SetValue(other, L"Next", Dword(1));
    doc.SetValue(kZorvat, L"Size", Dword(10));
    const HiveDocument reread = HiveDocument::Parse(doc.Text());
    EXPECT_EQ(reread.Text(), doc.Text());
    ASSERT_NE(reread.FindValue(other, L"Bin"), nullptr);
    EXPECT_EQ(*reread.FindValue(other, L"Bin"), bin);
    ASSERT_NE(reread.FindValue(other, L"Next"), nullptr);
    EXPECT_EQ(*reread.FindValue(other, L"Next"), Dword(1));
    ASSERT_NE(reread.FindValue(kZorvat, L"Size"), nullptr);
    EXPECT_EQ(*reread.FindValue(kZorvat, L"Size"), Dword(10));
  }
}

}  // namespace
}  // namespace registry_test
