// The registry calls as the settings store makes them, against the hive file.
#include <cstring>
#include <vector>

#include "registry_fixture.h"

namespace registry_test {
namespace {

constexpr std::string_view kOtherProgram =
    "REGEDIT4\n"
    "\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n"
    "\"Colour\"=dword:00000003\n";

TEST_F(RegistryTest, MissingKeyDoesNotOpenAndReadingWritesNothing) {
  HKEY key = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kZorvatKey, 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  EXPECT_TRUE(fs::is_empty(hive.Folder()));

  hive.Write(kOtherProgram);
  DWORD value = 0;
  EXPECT_EQ(ReadDword(L"Size", &value), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadDword(L"Colour", &value, L"SOFTWARE\\Other"), ERROR_SUCCESS);
  EXPECT_EQ(value, 3u);
  EXPECT_EQ(hive.Read(), kOtherProgram);
  EXPECT_EQ(std::distance(fs::directory_iterator(hive.Folder()), {}), 1);
  EXPECT_EQ(Registry().OpenKeyCount(), 0u);
}

TEST_F(RegistryTest, WrittenDwordsReadBackAndLandInTheFile) {
  const std::pair<LPCWSTR, DWORD> settings[] = {
      {L"EnableSound", 7}, {L"Size", 25}, {L"TimerMode", 1}, {L"TimerLimit", 0xFFFFFFFF}};
  for (const auto& [name, value] : settings) EXPECT_EQ(WriteDword(name, value), ERROR_SUCCESS);
  for (const auto& [name, value] : settings) {
    DWORD read = 0;
    EXPECT_EQ(ReadDword(name, &read), ERROR_SUCCESS);
    EXPECT_EQ(read, value);
  }
  EXPECT_EQ(hive.Read(),
            "REGEDIT4\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORKAL\\Zorvat]\n"
            "\"EnableSound\"=dword:00000007\n"
            "\"Size\"=dword:00000019\n"
            "\"TimerMode\"=dword:00000001\n"
            "\"TimerLimit\"=dword:ffffffff\n");
  EXPECT_EQ(Registry().OpenKeyCount(), 0u);
}

TEST_F(RegistryTest, MissingValueIsNotFound) {
  hive.Write(std::string("REGEDIT4\n\n") + std::string(kZorvatSection) +
             "\n\"EnableSound\"=dword:00000001\n\"Size\"=dword:0000000a\n");
  DWORD value = 0;
  EXPECT_EQ(ReadDword(L"Size", &value), ERROR_SUCCESS);
  EXPECT_EQ(ReadDword(L"TimerLimit", &value), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, QueryFollowsTheSizeRules) {
  hive.Write(std::string("REGEDIT4\n\n") + std::string(kZorvatSection) +
             "\n"
             "\"Binary\"=hex:78,56,34,12\n"
             "\"Wide\"=hex(b):01,02,03,04,05,06,07,08\n"
             "\"Short\"=hex:2a,00\n"
             "\"Empty\"=hex:\n");
  struct Case {
    LPCWSTR name;
    LONG result;
    DWORD size;
    DWORD type;
    std::vector<BYTE> buffer;  // the 4-byte buffer afterwards, which starts as ee ee ee ee
  };
  const Case cases[] = {
      {L"Binary", ERROR_SUCCESS, 4, REG_BINARY, {0x78, 0x56, 0x34, 0x12}},
      {L"Wide", ERROR_MORE_DATA, 8, 0xB, {0xEE, 0xEE, 0xEE, 0xEE}},
      {L"Short", ERROR_SUCCESS, 2, REG_BINARY, {0x2A, 0x00, 0xEE, 0xEE}},
      {L"Empty", ERROR_SUCCESS, 0, REG_BINARY, {0xEE, 0xEE, 0xEE, 0xEE}},
  };
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kZorvatKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    std::vector<BYTE> buffer(4, 0xEE);
    DWORD size = 4;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, buffer.data(), &size), c.result);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(buffer, c.buffer);
    // Without a buffer the query tells the size; without a type pointer it still reads.
    size = 0;
    EXPECT_EQ(RegQueryValueExW(key, c.name, nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, c.size);
  }
  EXPECT_EQ(RegQueryValueExW(key, L"Binary", nullptr, nullptr, std::vector<BYTE>(4).data(),
                             nullptr),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(RegistryTest, KeyAndValueNamesIgnoreCase) {
  hive.Write(
      "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\software\\Vorkal\\ZORVAT]\n\"enablesound\"=dword:0\n");
  DWORD value = 1;
  EXPECT_EQ(ReadDword(L"EnableSound", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, 0u);
  // The value keeps the line and the spelling it has in the file.
  EXPECT_EQ(WriteDword(L"ENABLESOUND", 1, L"Software\\VORKAL\\zorvat"), ERROR_SUCCESS);
  EXPECT_EQ(hive.Read(),
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\software\\Vorkal\\ZORVAT]\n"
            "\"enablesound\"=dword:00000001\n");
}

TEST_F(RegistryTest, CreateMakesMissingParentsAndReportsTheDisposition) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"A\\B\\C", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  RegCloseKey(key);
  EXPECT_TRUE(KeyOpens(L"A"));
  EXPECT_TRUE(KeyOpens(L"A\\B"));
  EXPECT_TRUE(KeyOpens(L"a\\b\\c"));
  EXPECT_FALSE(KeyOpens(L"A\\X"));

  HKEY parent = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"A", 0, KEY_READ, &parent), ERROR_SUCCESS);
  ASSERT_EQ(RegCreateKeyExW(parent, L"B\\C", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyExW(parent, L"B\\D", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  RegCloseKey(key);
  RegCloseKey(parent);
  EXPECT_TRUE(KeyOpens(L"A\\B\\D"));
  EXPECT_EQ(Registry().OpenKeyCount(), 0u);
}

TEST_F(RegistryTest, BadHandlesAndPathsAreRefused) {
  HKEY key = nullptr;
  ASSERT_EQ(WriteDword(L"Size", 10), ERROR_SUCCESS);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kZorvatKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x1234)), ERROR_INVALID_HANDLE);
  DWORD size = 4;
  EXPECT_EQ(RegQueryValueExW(key, L"Size", nullptr, nullptr, nullptr, &size),
            ERROR_INVALID_HANDLE);
  const DWORD one = 1;
  EXPECT_EQ(RegSetValueExW(key, L"Size", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
            ERROR_INVALID_HANDLE);
  HKEY child = nullptr;
  EXPECT_EQ(RegOpenKeyExW(key, L"Sub", 0, KEY_READ, &child), ERROR_INVALID_HANDLE);
  for (LPCWSTR path : {L"SOFTWARE\\\\VORKAL", L"\\SOFTWARE", L"SOFTWARE\\"}) {
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &child, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(child, nullptr);
  }
  EXPECT_EQ(Registry().OpenKeyCount(), 0u);
}

TEST_F(RegistryTest, StringsAreWideInTheApiAndUtf8InTheFile) {
  const std::wstring text = L"Grüße, \"Zorvat\" \\ 迷路";
  const auto bytes = [](const std::wstring& s, size_t chars) {
    return std::vector<BYTE>(reinterpret_cast<const BYTE*>(s.c_str()),
                             reinterpret_cast<const BYTE*>(s.c_str() + chars));
  };
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kZorvatKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::vector<BYTE> terminated = bytes(text, text.size() + 1);
  const std::vector<BYTE> unterminated = bytes(text, 3);
  EXPECT_EQ(RegSetValueExW(key, L"Text", 0, REG_SZ, terminated.data(),
                           static_cast<DWORD>(terminated.size())),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, unterminated.data(),
                           static_cast<DWORD>(unterminated.size())),
            ERROR_SUCCESS);
  EXPECT_NE(hive.Read().find("\"Text\"=\"Grüße, \\\"Zorvat\\\" \\\\ 迷路\"\n"),
            std::string::npos);
  EXPECT_NE(hive.Read().find("\n@=hex(1):"), std::string::npos);

  for (const auto& [name, expected] : {std::pair<LPCWSTR, std::vector<BYTE>>{L"Text", terminated},
                                       {L"", unterminated}}) {
    std::vector<BYTE> buffer(256);
    DWORD size = static_cast<DWORD>(buffer.size());
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExW(key, name, nullptr, &type, buffer.data(), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    buffer.resize(size);
    EXPECT_EQ(buffer, expected);
  }
  RegCloseKey(key);
}

TEST_F(RegistryTest, KeyDeletedBehindAnOpenHandleIsGoneUntilCreatedAgain) {
  ASSERT_EQ(WriteDword(L"Size", 12), ERROR_SUCCESS);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kZorvatKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  hive.Write(kOtherProgram);  // someone else removed the key

  DWORD value = 0;
  DWORD size = 4;
  EXPECT_NE(RegQueryValueExW(key, L"Size", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                             &size),
            ERROR_SUCCESS);
  EXPECT_NE(RegSetValueExW(key, L"Size", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
            ERROR_SUCCESS);
  EXPECT_EQ(hive.Read(), kOtherProgram);
  RegCloseKey(key);

  EXPECT_EQ(WriteDword(L"Size", 12), ERROR_SUCCESS);
  EXPECT_EQ(ReadDword(L"Size", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, 12u);
  EXPECT_EQ(ReadDword(L"Colour", &value, L"SOFTWARE\\Other"), ERROR_SUCCESS);
}

}  // namespace
}  // namespace registry_test
