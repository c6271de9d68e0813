#include <cwchar>
#include <string>

#include "resource_fixture.h"

namespace resource_test {
namespace {

struct StringCase {
  UINT id;
  const wchar_t* text;
};

// Every entry of the program's string table.
const StringCase kStrings[] = {
    {1, L"Zorvat"},
    {2, L"Zorvat"},
    {3, L"VORKAL"},
    {50, L"MENUWND"},
    {51, L"TITLEWND"},
    {52, L"MAZEWND"},
    {500,
     L"A critical error has occured while loading application settings from the registry.\nProgram will exit."},
    {1000,
     L"A critical error has occured while trying to register the Main window class.\nProgram will exit."},
    {1001,
     L"A critical error has occured while trying to register the Menu window class.\nProgram will exit."},
    {1002,
     L"A critical error has occured while trying to register the Title window class.\nProgram will exit."},
    {1003,
     L"A critical error has occured while trying to register the Maze window class.\nProgram will exit."},
    {1100,
     L"A critical error has occured while trying to create the Main window.\nProgram will exit."},
    {1101,
     L"A critical error has occured while trying to create the Menu window.\nProgram will exit."},
    {1102,
     L"A critical error has occured while trying to create the Title window.\nProgram will exit."},
    {1103,
     L"A critical error has occured while trying to create the Maze window.\nProgram will exit."},
    {1200,
     L"A critical error has occured while trying to create the Options Button.\nProgram will exit."},
    {1201,
     L"A critical error has occured while trying to create the About Button.\nProgram will exit."},
    {1202,
     L"A critical error has occured while trying to create the Return Button.\nProgram will exit."},
    {1203,
     L"A critical error has occured while trying to create the Restart Button.\nProgram will exit."},
    {1300, L"An error has occured while creating the Logo sprite.\nProgram will exit."},
    {1301, L"An error has occured while creating the Copyright sprite.\nProgram will exit."},
    {1302, L"An error has occured while creating the Tap To Start sprite.\nProgram will exit."},
    {1303, L"An error has occured while creating the Time Display sprite.\nProgram will exit."},
    {1400,
     L"A critical error has occurred while trying to initialise the TitleWnd Timer.\nProgram will exit."},
    {1401,
     L"A critical error has occurred while trying to initialise the MazeWnd Timer.\nProgram will exit."},
    {1500, L"An error has occurred while trying to perform this command.\nProgram will exit."},
    {1600, L"An error has occurred while attempting to load the font bitmap.\nProgram will exit."},
    {2000, L"About"},
    {2002, L"Options"},
    {2100, L"Are you sure you want to quit this game?"},
    {2500, L"CONGRATULATIONS!\nYou have found the exit."},
    {2501, L"GAME OVER!\nTime to find the exit has expired."},
    {2510,
     L"Timer counts up from zero seconds.\n\nUse this mode to time how long it takes you to complete a maze!"},
    {2511,
     L"Timer counts down from the number of seconds you specify.\n\nCan you complete the maze before the time runs out? If not it's Game Over!"},
};

TEST_F(ResourceTest, EveryStringLoadsAsWritten) {
  for (const StringCase& s : kStrings) {
    WCHAR buffer[256];
    int count = LoadStringW(instance, s.id, buffer, 255);
    EXPECT_EQ(count, static_cast<int>(std::wcslen(s.text))) << s.id;
    EXPECT_EQ(std::wstring(buffer), s.text) << s.id;
  }
}

TEST_F(ResourceTest, StringTableHoldsNothingElse) {
  int found = 0;
  for (UINT id = 0; id < 0x10000; ++id) {
    WCHAR buffer[8];
    if (LoadStringW(instance, id, buffer, 8) != 0) ++found;
  }
  EXPECT_EQ(found, static_cast<int>(std::size(kStrings)));
}

// A limit of max keeps max - 1 characters and the terminator, and nothing past it is touched.
TEST_F(ResourceTest, LoadStringKeepsOneLessThanTheLimit) {
  const std::wstring full = kStrings[std::size(kStrings) - 1].text;  // 2511
  ASSERT_GT(full.size(), 100u);
  for (int max :
       {1, 2, 10, 100, static_cast<int>(full.size()), static_cast<int>(full.size()) + 1}) {
    std::wstring buffer(300, L'#');
    int count = LoadStringW(instance, 2511, buffer.data(), max);
    size_t kept = std::min(full.size(), static_cast<size_t>(max) - 1);
    EXPECT_EQ(count, static_cast<int>(kept)) << max;
    EXPECT_EQ(buffer.substr(0, kept), full.substr(0, kept)) << max;
    EXPECT_EQ(buffer[kept], L'\0') << max;
    EXPECT_EQ(buffer[kept + 1], L'#') << max;
  }
}

TEST_F(ResourceTest, LimitOf255KeepsTheFirst254Characters) {
  std::u16string longText;
  for (int i = 0; i < 300; ++i) longText += static_cast<char16_t>(u'a' + i % 26);
  ByteWriter block;
  for (int slot = 0; slot < 16; ++slot) {
    const std::u16string text = slot == 3 ? longText : u"";
    block.U16(static_cast<unsigned>(text.size()));
    for (char16_t unit : text) block.U16(unit);
  }
  HINSTANCE module = Register(ResBuilder().Add(ce::resource::kTypeString, 1, block.bytes));
  WCHAR buffer[256];
  EXPECT_EQ(LoadStringW(module, 3, buffer, 255), 254);
  EXPECT_EQ(buffer[253], static_cast<WCHAR>(u'a' + 253 % 26));
  EXPECT_EQ(buffer[254], L'\0');
}

TEST_F(ResourceTest, MissingStringsLoadAsZero) {
  // 0 and 4 share a block with 1 to 3; 2001 lies between 2000 and 2002; 9999 has no block.
  for (UINT id : {0u, 4u, 2001u, 9999u}) {
    WCHAR buffer[16] = L"untouched";
    EXPECT_EQ(LoadStringW(instance, id, buffer, 16), 0) << id;
    EXPECT_EQ(buffer[0], L'\0') << id;
  }
  WCHAR buffer[16];
  EXPECT_EQ(LoadStringW(reinterpret_cast<HINSTANCE>(0x1234), 1, buffer, 16), 0);
  EXPECT_EQ(LoadStringW(instance, 1, nullptr, 16), 0);
}

TEST_F(ResourceTest, NullInstanceStandsForTheProgram) {
  WCHAR buffer[16];
  EXPECT_EQ(LoadStringW(nullptr, 3, buffer, 16), 6);
  EXPECT_EQ(std::wstring(buffer), L"VORKAL");
}

TEST_F(ResourceTest, LimitOfZeroGivesTheStringItself) {
  const WCHAR* text = nullptr;
  int count = LoadStringW(instance, 2000, reinterpret_cast<LPWSTR>(&text), 0);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(std::wstring(text, 5), L"About");
}

// Strings are UTF-16 in the file and whole characters in WCHAR.
TEST_F(ResourceTest, StringsAreConvertedFromUtf16) {
  ByteWriter block;
  const std::u16string texts[16] = {u"", u"\u00a9 \U0001F600!",
                                    u"a\xD800"
                                    u"b"};
  for (const std::u16string& text : texts) {
    block.U16(static_cast<unsigned>(text.size()));
    for (char16_t unit : text) block.U16(unit);
  }
  HINSTANCE module = Register(ResBuilder().Add(ce::resource::kTypeString, 2, block.bytes));
  WCHAR buffer[16];
  EXPECT_EQ(LoadStringW(module, 17, buffer, 16), 4);
  EXPECT_EQ(std::wstring(buffer), L"\u00a9 \U0001F600!");
  EXPECT_EQ(LoadStringW(module, 18, buffer, 16), 3);
  EXPECT_EQ(std::wstring(buffer), L"a\uFFFDb");
}

TEST_F(ResourceTest, BlockCutShortHoldsNoStrings) {
  ByteWriter block;
  block.U16(2).U16('o').U16('k').U16(40).U16('x');
  HINSTANCE module = Register(ResBuilder().Add(ce::resource::kTypeString, 1, block.bytes));
  ASSERT_NE(module, nullptr);
  WCHAR buffer[16];
  EXPECT_EQ(LoadStringW(module, 0, buffer, 16), 0);
  EXPECT_EQ(LoadStringW(module, 1, buffer, 16), 0);
}

}  // namespace
}  // namespace resource_test
