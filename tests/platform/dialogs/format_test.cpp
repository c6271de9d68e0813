// wsprintfW, the runtime's formatter, as the Options sheet and other programs use it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

struct Case {
  const wchar_t* expected;
  int length;
  std::wstring got;
};

template <class... Args>
Case Format(const wchar_t* expected, const wchar_t* format, Args... args) {
  wchar_t buffer[1100];
  int n = wsprintfW(buffer, format, args...);
  return Case{expected, n, buffer};
}

TEST(Wsprintf, ConversionsWidthsAndPrecisions) {
  const Case cases[] = {
      Format(L"45 Seconds", L"%d Seconds", 45),
      Format(L"-7|-7|4294967289", L"%d|%i|%u", -7, -7, -7),
      Format(L"ff|FF|0xff|0", L"%x|%X|%#x|%#x", 255, 255, 255, 0),
      Format(L"05|05|  5|5  |-05", L"%02d|%.2d|%3d|%-3d|%03d", 5, 5, 5, 5, -5),
      Format(L"007|   007", L"%.3u|%6.3u", 7u, 7u),
      Format(L"wide|narrow|wi|  ab", L"%s|%S|%.2s|%4s", L"wide", "narrow", L"wide", L"ab"),
      Format(L"hs and ls", L"%hs and %ls", "hs", L"ls"),
      Format(L"x|%|-1", L"%c|%%|%hd", L'x', 0xFFFF),
      Format(L"2147483647|-2147483648", L"%d|%ld", 2147483647, -2147483647 - 1),
      Format(L"(null)", L"%s", static_cast<const wchar_t*>(nullptr)),
      Format(L"q", L"%q"),  // an unknown conversion prints its letter
      Format(L"end %", L"end %"),
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.expected);
    EXPECT_EQ(c.length, static_cast<int>(c.got.size()));
  }
}

TEST(Wsprintf, OutputStopsAt1024Characters) {
  std::wstring long_(2000, L'a');
  Case c = Format(L"", L"%s!", long_.c_str());
  EXPECT_EQ(c.length, 1024);
  EXPECT_EQ(c.got, std::wstring(1024, L'a'));
}

}  // namespace
