#include "resource/res_file.h"

#include <random>

#include "resource/dialog_template.h"
#include "resource_fixture.h"

namespace resource_test {
namespace {

using ce::resource::ParseResFile;
using ce::resource::ResourceName;

std::span<const std::byte> ProgramRes() {
  return std::as_bytes(std::span(ce_module_resources, ce_module_resources_size));
}

TEST(ResFile, ProgramResourcesHoldEveryResourceOfTheGame) {
  auto entries = ParseResFile(ProgramRes());
  ASSERT_TRUE(entries.has_value());
  auto has = [&](const ResourceName& type, const ResourceName& name) {
    return std::ranges::any_of(*entries,
                               [&](const auto& e) { return e.type == type && e.name == name; });
  };
  for (uint16_t id : {102, 103, 104, 105, 106, 108, 109, 110, 111, 113, 114}) {
    EXPECT_TRUE(has(ce::resource::kTypeBitmap, id)) << "bitmap " << id;
  }
  for (uint16_t id : {101, 116}) EXPECT_TRUE(has(ce::resource::kTypeGroupIcon, id));
  for (uint16_t id : {112, 113, 114, 115}) EXPECT_TRUE(has(ce::resource::kTypeDialog, id));
  for (uint16_t id : {118, 122}) EXPECT_TRUE(has(ResourceName(std::wstring(L"WAVE")), id));
}

// Cut anywhere, the file is refused, except right after an entry (with or without its
// padding), where it is the entries up to there.
TEST(ResFile, EveryTruncationIsRefusedOrAWholePrefix) {
  auto full = ParseResFile(ProgramRes());
  ASSERT_TRUE(full.has_value());
  std::vector<std::pair<size_t, size_t>> ends{{32, 32}};  // the opening entry alone
  for (const auto& e : *full) {
    size_t end = e.dataOffset + e.dataSize;
    ends.emplace_back(end, (end + 3) / 4 * 4);
  }
  for (size_t length = 0; length < ProgramRes().size(); ++length) {
    auto parsed = ParseResFile(ProgramRes().first(length));
    auto boundary = std::ranges::find_if(
        ends, [&](auto range) { return length >= range.first && length <= range.second; });
    if (boundary == ends.end()) {
      ASSERT_FALSE(parsed.has_value()) << "length " << length;
    } else {
      ASSERT_TRUE(parsed.has_value()) << "length " << length;
      ASSERT_EQ(parsed->size(), static_cast<size_t>(boundary - ends.begin()));
    }
  }
}

Bytes Header(uint32_t dataSize, uint32_t headerSize, const Bytes& names) {
  ByteWriter w;
  w.U32(dataSize).U32(headerSize).Append(names);
  w.U32(0).U16(0x1030).U16(0x0409).U32(0).U32(0);
  return w.bytes;
}

Bytes IdNames(unsigned type, unsigned name) {
  return ByteWriter().U16(0xFFFF).U16(type).U16(0xFFFF).U16(name).bytes;
}

TEST(ResFile, MalformedFilesAreRefused) {
  const Bytes opening = ResBuilder().Res();
  auto after = [&](const Bytes& more) { return ByteWriter().Append(opening).Append(more).bytes; };
  const Bytes fourBytes(4, std::byte{0x11});
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"an opening entry cut short", Bytes(opening.begin(), opening.end() - 1)},
      {"an opening entry with data",
       ByteWriter().Append(Header(4, 32, IdNames(0, 0))).Append(fourBytes).bytes},
      {"no opening entry", Header(4, 32, IdNames(10, 1))},
      {"a header smaller than its fields", after(Header(0, 16, IdNames(10, 1)))},
      {"a header past the end", after(Header(0, 64, IdNames(10, 1)))},
      {"data past the end",
       after(ByteWriter().Append(Header(8, 32, IdNames(10, 1))).Append(fourBytes).bytes)},
      {"a data size near 2^32", after(Header(0xFFFFFFF0u, 32, IdNames(10, 1)))},
      {"a header size near 2^32", after(Header(0, 0xFFFFFFF0u, IdNames(10, 1)))},
      {"a name not terminated inside its header",
       after(Header(0, 32, ByteWriter().U16(0xFFFF).U16(10).U16('A').U16('B').bytes))},
      {"a partial header after the last entry", after(Bytes(12, std::byte{0}))},
  };
  ce::Device device{std::make_unique<ce::HeadlessBackend>()};
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseResFile(c.bytes).has_value()) << c.what;
    EXPECT_EQ(device.Modules().Register(c.bytes), nullptr) << c.what;
  }
}

TEST(ResFile, StringTypesAndNamesAreRead) {
  ResBuilder res;
  res.Add(ResourceName(std::wstring(L"SOUND")), ResourceName(std::wstring(L"BELL")), {});
  auto entries = ParseResFile(res.Res());
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ(entries->front().type.Name(), L"SOUND");
  EXPECT_EQ(entries->front().name, ResourceName(std::wstring(L"bell")));
}

// Random damage to the program's resources, aimed at the headers and the first bytes of every
// resource's data (bitmap headers, icon directories, templates, string blocks): the loader
// either refuses the file or loads from it only what it can read in bounds (the sanitizer build
// checks the reads).
TEST(ResFile, DamagedResourcesNeverBreakTheLoader) {
  auto entries = ParseResFile(ProgramRes());
  ASSERT_TRUE(entries.has_value());
  std::vector<size_t> targets;
  size_t start = 32;
  for (const auto& e : *entries) {
    for (size_t i = start; i < e.dataOffset + std::min<size_t>(e.dataSize, 64); ++i) {
      targets.push_back(i);
    }
    start = (e.dataOffset + e.dataSize + 3) / 4 * 4;
  }
  std::mt19937 random(1234);
  Bytes original(ProgramRes().begin(), ProgramRes().end());
  for (int round = 0; round < 300; ++round) {
    Bytes damaged = original;
    for (int i = 0; i < 4; ++i) {
      damaged[targets[random() % targets.size()]] = static_cast<std::byte>(random());
    }
    ce::Device device{std::make_unique<ce::HeadlessBackend>()};
    HINSTANCE module = device.Modules().Register(damaged);
    if (module == nullptr) continue;
    WCHAR text[256];
    for (UINT id = 0; id < 2600; ++id) {
      int n = LoadStringW(module, id, text, 256);
      ASSERT_TRUE(n >= 0 && n <= 255 && text[n] == L'\0');
    }
    for (int id = 100; id < 125; ++id) {
      if (HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(id))) {
        BITMAP info{};
        ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
        ASSERT_GT(info.bmWidth, 0);
        DeleteObject(bitmap);
      }
      if (HICON icon = LoadIconW(module, MAKEINTRESOURCEW(id))) {
        ASSERT_FALSE(device.Modules().FindIcon(icon)->Images().empty());
      }
      if (auto dialog = device.Modules().Data(module, ce::resource::kTypeDialog, id)) {
        if (auto parsed = ce::resource::ParseDialogTemplate(*dialog)) {
          for (const auto& item : parsed->items) ASSERT_LE(item.creationData.size(), 0xFFFFu);
        }
      }
    }
  }
}

}  // namespace
}  // namespace resource_test
