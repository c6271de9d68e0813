#include <cstring>

#include "resource_fixture.h"

namespace resource_test {
namespace {

TEST_F(ResourceTest, FindResourceByIdAndType) {
  struct Case {
    LPCWSTR name;
    LPCWSTR type;
    bool found;
  } const cases[] = {
      {MAKEINTRESOURCEW(112), RT_DIALOG, true},
      {MAKEINTRESOURCEW(115), RT_DIALOG, true},
      {MAKEINTRESOURCEW(102), RT_BITMAP, true},
      {MAKEINTRESOURCEW(101), RT_GROUP_ICON, true},
      {MAKEINTRESOURCEW(1), RT_ICON, true},
      {MAKEINTRESOURCEW(126), RT_STRING, true},
      {MAKEINTRESOURCEW(118), L"WAVE", true},
      {MAKEINTRESOURCEW(122), L"wave", true},
      {L"#118", L"WAVE", true},
      {L"#112", MAKEINTRESOURCEW(5), true},
      {MAKEINTRESOURCEW(102), RT_DIALOG, false},
      {MAKEINTRESOURCEW(107), RT_BITMAP, false},
      {MAKEINTRESOURCEW(118), L"WAV", false},
      {L"ABOUT", RT_DIALOG, false},
      {nullptr, RT_DIALOG, false},
      {MAKEINTRESOURCEW(112), nullptr, false},
  };
  for (const Case& c : cases) {
    HRSRC found = FindResourceW(instance, c.name, c.type);
    EXPECT_EQ(found != nullptr, c.found) << (IS_INTRESOURCE(c.name) ? LOWORD(c.name) : 0);
  }
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(112), RT_DIALOG),
            FindResourceW(instance, MAKEINTRESOURCEW(112), RT_DIALOG));
  EXPECT_EQ(FindResourceW(reinterpret_cast<HINSTANCE>(0x4444), MAKEINTRESOURCEW(112), RT_DIALOG),
            nullptr);
}

TEST_F(ResourceTest, LoadedResourceIsItsData) {
  HRSRC sound = FindResourceW(instance, MAKEINTRESOURCEW(118), L"WAVE");
  ASSERT_NE(sound, nullptr);
  HGLOBAL loaded = LoadResource(instance, sound);
  ASSERT_NE(loaded, nullptr);
  const auto* bytes = static_cast<const unsigned char*>(LockResource(loaded));
  ASSERT_EQ(bytes, loaded);
  // The whole RIFF file: its size field counts everything after the first 8 bytes.
  ASSERT_EQ(std::memcmp(bytes, "RIFF", 4), 0);
  uint32_t riffSize = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t{bytes[7]} << 24;
  EXPECT_EQ(SizeofResource(instance, sound), riffSize + 8);
  EXPECT_EQ(std::memcmp(bytes + 8, "WAVE", 4), 0);

  // The dialog manager finds a template's bounds from the pointer the program passes it.
  HGLOBAL about = LoadResource(instance, FindResourceW(instance, MAKEINTRESOURCEW(112), RT_DIALOG));
  const ce::resource::Resource* resource = Modules().ResourceAt(about);
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->data.data(), about);
  EXPECT_EQ(resource->data.size(),
            SizeofResource(instance, FindResourceW(instance, MAKEINTRESOURCEW(112), RT_DIALOG)));
}

TEST_F(ResourceTest, HandlesOfAnotherModuleOrNoneAreRefused) {
  ByteWriter data;
  data.U32(0xCAFE);
  HINSTANCE other =
      Register(ResBuilder().Add(ce::resource::ResourceName(std::wstring(L"SOUND")),
                                ce::resource::ResourceName(std::wstring(L"BELL")), data.bytes));
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other, instance);
  HRSRC bell = FindResourceW(other, L"bell", L"Sound");
  ASSERT_NE(bell, nullptr);
  EXPECT_EQ(SizeofResource(other, bell), 4u);
  EXPECT_EQ(FindResourceW(instance, L"BELL", L"SOUND"), nullptr);
  EXPECT_EQ(LoadResource(instance, bell), nullptr);
  EXPECT_EQ(SizeofResource(instance, bell), 0u);
  EXPECT_EQ(LoadResource(other, reinterpret_cast<HRSRC>(other)), nullptr);
  int local = 0;
  EXPECT_EQ(LockResource(&local), nullptr);
  EXPECT_EQ(LockResource(nullptr), nullptr);
}

TEST_F(ResourceTest, ProgramModuleIsRegisteredOncePerDevice) {
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(ce::resource::RegisterProgramModule(), instance);
  EXPECT_EQ(Modules().ProgramInstance(), instance);
  auto data = Modules().Data(instance, ce::resource::kTypeWave, 122);
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(std::memcmp(data->data(), "RIFF", 4), 0);
  EXPECT_FALSE(Modules().Data(instance, ce::resource::kTypeWave, 121).has_value());
}

}  // namespace
}  // namespace resource_test
