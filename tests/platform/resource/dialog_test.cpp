#include "resource/dialog_template.h"
#include "resource_fixture.h"

namespace resource_test {
namespace {

using ce::resource::DialogTemplate;
using ce::resource::ParseDialogTemplate;
using ce::resource::TemplateName;

// The platform's values of the styles the templates use.
constexpr uint32_t kPopup = 0x80000000, kChild = 0x40000000, kVisible = 0x10000000,
                   kCaption = 0x00C00000, kBorder = 0x00800000, kVScroll = 0x00200000,
                   kSysMenu = 0x00080000, kGroup = 0x00020000, kTabStop = 0x00010000,
                   kSetFont = 0x40;
constexpr uint32_t kSsLeft = 0, kSsCenter = 1, kSsRight = 2, kSsIcon = 3, kSsBitmap = 0x0E;
constexpr uint32_t kBsAutoCheckBox = 3, kBsGroupBox = 7, kBsAutoRadioButton = 9;
constexpr uint32_t kCbsDropDownList = 3, kTbsAutoTicks = 1;

struct Control {
  uint16_t id;
  std::wstring className;
  uint32_t style;  // beyond WS_CHILD | WS_VISIBLE
  int x, y, cx, cy;
  TemplateName text;
};

TemplateName Text(const wchar_t* text) { return TemplateName{std::nullopt, text}; }
TemplateName Ordinal(uint16_t id) { return TemplateName{id, L""}; }

struct DialogCase {
  uint16_t id;
  uint32_t style;
  int cx, cy;
  std::vector<Control> controls;
};

const DialogCase kDialogs[] = {
    {112,
     kPopup | kCaption | kSysMenu | kSetFont,
     158,
     146,
     {
         {1000, L"STATIC", kSsLeft | kGroup, 0, 0, 140, 15, Text(L"About")},
         {0xFFFF, L"STATIC", kSsIcon, 5, 20, 20, 20, Ordinal(101)},
         {0xFFFF, L"STATIC", kSsLeft | kGroup, 30, 20, 105, 22,
          Text(L"Zorvat Version " ZORVAT_VERSION L"\nCopyright \u00a9 2003 VORKAL")},
         {0xFFFF, L"STATIC", kSsBitmap, 5, 50, 147, 1, Ordinal(104)},
         {0xFFFF, L"STATIC", kSsCenter | kGroup, 5, 58, 130, 25,
          Text(L"Find the way out of the maze\nbefore the time runs out!")},
         {0xFFFF, L"STATIC", kSsBitmap, 5, 90, 147, 1, Ordinal(104)},
         {0xFFFF, L"STATIC", kSsCenter | kGroup, 5, 100, 130, 40,
          Text(L"Report any comments, bugs to:\nzorvat@vorkal.example")},
     }},
    {113,
     kPopup | kCaption | kSysMenu | kSetFont,
     157,
     141,
     {
         {1001, L"BUTTON", kBsAutoCheckBox | kTabStop, 30, 25, 85, 10,
          Text(L"Enable sound effects")},
         {1000, L"STATIC", kSsLeft | kGroup, 0, 0, 140, 15, Text(L"Options")},
         {0xFFFF, L"STATIC", kSsIcon, 5, 20, 20, 20, Ordinal(116)},
     }},
    {114,
     kPopup | kCaption | kSetFont,
     142,
     141,
     {
         {1000, L"STATIC", kSsLeft | kGroup, 0, 0, 135, 15, Text(L"Options")},
         {1002, L"MSCTLS_TRACKBAR32", kTbsAutoTicks | kTabStop, 5, 20, 125, 20, Text(L"Slider1")},
         {0xFFFF, L"STATIC", kSsLeft | kGroup, 10, 45, 40, 15, Text(L"Small")},
         {0xFFFF, L"STATIC", kSsRight | kGroup, 90, 45, 40, 15, Text(L"Large")},
         {1004, L"STATIC", kSsLeft | kGroup | kBorder, 30, 60, 75, 75, Text(L"")},
     }},
    {115,
     kPopup | kCaption | kSysMenu | kSetFont,
     157,
     141,
     {
         {1000, L"STATIC", kSsLeft | kGroup, 0, 0, 130, 15, Text(L"Options")},
         {1006, L"BUTTON", kBsAutoRadioButton, 5, 20, 55, 15, Text(L"Stopwatch")},
         {1007, L"BUTTON", kBsAutoRadioButton, 5, 40, 55, 15, Text(L"Count Down")},
         {1009, L"COMBOBOX", kCbsDropDownList | kVScroll | kTabStop, 65, 41, 65, 99, Text(L"")},
         {1011, L"STATIC", kSsLeft | kGroup, 10, 80, 110, 50, Text(L"Caption")},
         {0xFFFF, L"BUTTON", kBsGroupBox, 5, 65, 125, 70, Text(L"Description")},
     }},
};

// Class names compare as the window manager compares them, without regard to case.
bool SameClass(std::wstring a, std::wstring b) {
  auto upper = [](std::wstring s) {
    for (wchar_t& c : s) c = (c >= L'a' && c <= L'z') ? c - L'a' + L'A' : c;
    return s;
  };
  return upper(std::move(a)) == upper(std::move(b));
}

TEST_F(ResourceTest, DialogTemplatesParseToTheirControls) {
  for (const DialogCase& d : kDialogs) {
    SCOPED_TRACE(d.id);
    auto dialog = ParseDialogTemplate(DataOf(ce::resource::kTypeDialog, d.id));
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->style, d.style);
    EXPECT_EQ(dialog->exStyle, 0u);
    EXPECT_EQ(dialog->x, 0);
    EXPECT_EQ(dialog->y, 0);
    EXPECT_EQ(dialog->cx, d.cx);
    EXPECT_EQ(dialog->cy, d.cy);
    EXPECT_EQ(dialog->menu, TemplateName{});
    EXPECT_EQ(dialog->windowClass, TemplateName{});
    EXPECT_EQ(dialog->title, L"");
    EXPECT_EQ(dialog->pointSize, 8);
    EXPECT_EQ(dialog->faceName, L"System");
    ASSERT_EQ(dialog->items.size(), d.controls.size());
    for (size_t i = 0; i < d.controls.size(); ++i) {
      SCOPED_TRACE(i);
      const Control& want = d.controls[i];
      const ce::resource::DialogItem& got = dialog->items[i];
      EXPECT_EQ(got.id, want.id);
      EXPECT_TRUE(SameClass(got.ClassName(), want.className))
          << std::string(got.ClassName().begin(), got.ClassName().end());
      EXPECT_EQ(got.style, kChild | kVisible | want.style);
      EXPECT_EQ(got.exStyle, 0u);
      EXPECT_EQ((std::vector<int>{got.x, got.y, got.cx, got.cy}),
                (std::vector<int>{want.x, want.y, want.cx, want.cy}));
      EXPECT_EQ(got.text, want.text);
      EXPECT_TRUE(got.creationData.empty());
    }
  }
}

TEST_F(ResourceTest, EveryTruncatedTemplateIsRefused) {
  for (uint16_t id : {112, 113, 114, 115}) {
    auto bytes = DataOf(ce::resource::kTypeDialog, id);
    ASSERT_TRUE(ParseDialogTemplate(bytes).has_value());
    for (size_t length = 0; length < bytes.size(); ++length) {
      ASSERT_FALSE(ParseDialogTemplate(bytes.first(length)).has_value()) << id << " " << length;
    }
  }
}

// A template as other tools write it: predefined classes as atoms, a menu and class by name, a
// title, creation data, and items realigned to 4 bytes after odd-length strings.
TEST(DialogTemplate, AtomsNamesAndCreationDataAreRead) {
  ByteWriter w;
  w.U32(kPopup).U32(0x100).U16(7).U16(1).U16(2).U16(30).U16(40);
  w.Utf16(u"MENU").Utf16(u"MyDialog").Utf16(u"Title");  // no DS_SETFONT: no font
  for (unsigned atom = 0x80; atom <= 0x86; ++atom) {
    w.Align(4);
    w.U32(kChild).U32(0).U16(static_cast<unsigned>(-3)).U16(4).U16(5).U16(6).U16(atom);
    w.U16(0xFFFF).U16(atom).Utf16(atom == 0x81 ? u"ab" : u"abc");
    if (atom == 0x82) {
      w.U16(6).U16(0x1234).U16(0x5678);  // 6 bytes of creation data, its size word included
    } else {
      w.U16(0);
    }
  }
  auto dialog = ParseDialogTemplate(w.bytes);
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->exStyle, 0x100u);
  EXPECT_EQ(dialog->menu, Text(L"MENU"));
  EXPECT_EQ(dialog->windowClass, Text(L"MyDialog"));
  EXPECT_EQ(dialog->title, L"Title");
  EXPECT_FALSE(dialog->pointSize.has_value());
  const wchar_t* names[] = {L"BUTTON",    L"EDIT",     L"STATIC", L"LISTBOX",
                            L"SCROLLBAR", L"COMBOBOX", L""};
  ASSERT_EQ(dialog->items.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(dialog->items[i].ClassName(), names[i]);
    EXPECT_EQ(dialog->items[i].id, 0x80 + i);
    EXPECT_EQ(dialog->items[i].x, -3);
  }
  EXPECT_EQ(dialog->items[1].text, Text(L"ab"));
  EXPECT_EQ(dialog->items[2].creationData, ByteWriter().U16(6).U16(0x1234).U16(0x5678).bytes);
}

TEST(DialogTemplate, ExtendedAndBadCreationDataAreRefused) {
  ByteWriter extended;
  extended.U16(1).U16(0xFFFF).U32(0).U32(0).U32(kPopup).U16(0).U16(0).U16(0).U16(10).U16(10);
  extended.U16(0).U16(0).U16(0);
  EXPECT_FALSE(ParseDialogTemplate(extended.bytes).has_value());

  ByteWriter badData;
  badData.U32(kPopup).U32(0).U16(1).U16(0).U16(0).U16(10).U16(10).U16(0).U16(0).U16(0);
  badData.Align(4).U32(kChild).U32(0).U16(0).U16(0).U16(1).U16(1).U16(1);
  badData.U16(0xFFFF).U16(0x80).U16(0).U16(1).U16(0);  // a size of 1 cannot hold its own word
  EXPECT_FALSE(ParseDialogTemplate(badData.bytes).has_value());
}

}  // namespace
}  // namespace resource_test
