// GDI objects: stock objects, the defaults of a memory context, selection, deletion, counting.
#include <algorithm>
#include <optional>
#include <vector>

#include "gdi_fixture.h"

namespace gdi_test {
namespace {

using ce::gdi::LiveObjectCount;
using ce::gdi::ObjectKind;
using ce::gdi::SelectedObject;

class ObjectsTest : public GdiTest {};

TEST_F(ObjectsTest, NothingButStockObjectsLiveAtStart) {
  EXPECT_EQ(LiveObjectCount(), 0);
  for (ObjectKind kind : {ObjectKind::Bitmap, ObjectKind::Pen, ObjectKind::Brush, ObjectKind::Dc})
    EXPECT_EQ(LiveObjectCount(kind), 0);
}

struct StockCase {
  int index;
  ObjectKind kind;
  std::optional<COLORREF> color;  // none for the null brush and the null pen
};

void PrintTo(const StockCase& c, std::ostream* os) { *os << "index " << c.index; }

class StockObjectTest : public GdiTest, public ::testing::WithParamInterface<StockCase> {};

// Each stock object is what its index says: fill or draw with it and look.
TEST_P(StockObjectTest, DrawsItsColour) {
  const StockCase& c = GetParam();
  HGDIOBJ object = GetStockObject(c.index);
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(ce::gdi::IsStockObject(object));
  EXPECT_EQ(ce::gdi::ObjectKindOf(object), c.kind);
  EXPECT_EQ(GetStockObject(c.index), object);

  const COLORREF background = RGB(1, 2, 3);
  HDC dc = NewCanvas(4, 1, background);
  SelectObject(dc, object);
  if (c.kind == ObjectKind::Brush) {
    PatBlt(dc, 0, 0, 4, 1, PATCOPY);
  } else {
    const POINT line[] = {{0, 0}, {4, 0}};
    Polyline(dc, line, 2);
  }
  EXPECT_EQ(ColorAt(dc, 2, 0), c.color.value_or(background));
}

INSTANTIATE_TEST_SUITE_P(
    Indices, StockObjectTest,
    ::testing::Values(StockCase{WHITE_BRUSH, ObjectKind::Brush, RGB(255, 255, 255)},
                      StockCase{LTGRAY_BRUSH, ObjectKind::Brush, RGB(192, 192, 192)},
                      StockCase{GRAY_BRUSH, ObjectKind::Brush, RGB(128, 128, 128)},
                      StockCase{DKGRAY_BRUSH, ObjectKind::Brush, RGB(64, 64, 64)},
                      StockCase{BLACK_BRUSH, ObjectKind::Brush, RGB(0, 0, 0)},
                      StockCase{NULL_BRUSH, ObjectKind::Brush, std::nullopt},
                      StockCase{WHITE_PEN, ObjectKind::Pen, RGB(255, 255, 255)},
                      StockCase{BLACK_PEN, ObjectKind::Pen, RGB(0, 0, 0)},
                      StockCase{NULL_PEN, ObjectKind::Pen, std::nullopt}));

TEST_F(ObjectsTest, NoStockObjectOutsideTheIndices) {
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(NULL_PEN + 1), nullptr);
}

TEST_F(ObjectsTest, MemoryContextStartsWithStockBitmapBlackPenWhiteBrush) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(first);  // compatible with another context: the same defaults
  for (HDC dc : {first, second}) {
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(SelectedObject(dc, ObjectKind::Pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectedObject(dc, ObjectKind::Brush), GetStockObject(WHITE_BRUSH));
    HGDIOBJ bitmap = SelectedObject(dc, ObjectKind::Bitmap);
    EXPECT_TRUE(ce::gdi::IsStockObject(bitmap));
    BITMAP info{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
  }
  // Both hold the one stock bitmap.
  EXPECT_EQ(SelectedObject(first, ObjectKind::Bitmap), SelectedObject(second, ObjectKind::Bitmap));
  EXPECT_EQ(LiveObjectCount(ObjectKind::Dc), 2);
  EXPECT_EQ(LiveObjectCount(), 2);
}

TEST_F(ObjectsTest, CompatibleContextNeedsAContextOrNull) {
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(pen)), nullptr);
  EXPECT_EQ(LiveObjectCount(ObjectKind::Dc), 0);
}

TEST_F(ObjectsTest, SelectObjectReturnsTheObjectOfThatKindSelectedBefore) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ stockBitmap = SelectedObject(dc, ObjectKind::Bitmap);
  HPEN pen1 = CreatePen(PS_SOLID, 1, kRed), pen2 = CreatePen(PS_SOLID, 2, kBlue);
  HBRUSH brush = CreateSolidBrush(kGreen);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);

  EXPECT_EQ(SelectObject(dc, pen1), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, pen2), pen1);
  EXPECT_EQ(SelectObject(dc, bitmap), stockBitmap);
  EXPECT_EQ(SelectObject(dc, pen2), pen2);  // already selected
  EXPECT_EQ(SelectedObject(dc, ObjectKind::Pen), pen2);
  EXPECT_EQ(SelectedObject(dc, ObjectKind::Brush), brush);
  EXPECT_EQ(SelectedObject(dc, ObjectKind::Bitmap), bitmap);

  EXPECT_EQ(SelectObject(dc, stockBitmap), bitmap);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen2);
}

TEST_F(ObjectsTest, BitmapIsSelectedIntoOneContextAtATime) {
  HDC first = CreateCompatibleDC(nullptr), second = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(first, 4, 4);
  HGDIOBJ stockBitmap = SelectObject(first, bitmap);

  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_EQ(SelectedObject(second, ObjectKind::Bitmap), stockBitmap);
  // Drawing through the second context leaves the bitmap alone.
  PatBlt(second, 0, 0, 1, 1, WHITENESS);
  EXPECT_EQ(ColorAt(bitmap, 0, 0), kBlack);

  EXPECT_EQ(SelectObject(first, stockBitmap), bitmap);
  EXPECT_EQ(SelectObject(second, bitmap), stockBitmap);
  PatBlt(second, 0, 0, 1, 1, WHITENESS);
  EXPECT_EQ(ColorAt(bitmap, 0, 0), kWhite);
}

TEST_F(ObjectsTest, SelectObjectRefusesBadHandles) {
  HDC dc = CreateCompatibleDC(nullptr), other = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ unknown = reinterpret_cast<HGDIOBJ>(device.NewHandle());
  HPEN deleted = CreatePen(PS_SOLID, 1, kRed);
  DeleteObject(deleted);

  EXPECT_EQ(SelectObject(nullptr, pen), nullptr);
  EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(pen), pen), nullptr);
  EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
  EXPECT_EQ(SelectObject(dc, unknown), nullptr);
  EXPECT_EQ(SelectObject(dc, deleted), nullptr);
  EXPECT_EQ(SelectObject(dc, other), nullptr);
  // A live pen's handle with an index far beyond the objects made.
  const auto value = reinterpret_cast<uintptr_t>(pen);
  EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(value ^ (uintptr_t{1} << 17))), nullptr);
  EXPECT_EQ(SelectedObject(dc, ObjectKind::Pen), GetStockObject(BLACK_PEN));
}

// No value that is not an object's handle names one, whatever slot its index bits point to.
TEST_F(ObjectsTest, MadeUpHandlesNameNoObject) {
  HDC dc = CreateCompatibleDC(nullptr);
  for (uintptr_t index = 0; index < 256; ++index) {
    for (uintptr_t value : {index << 2, ~(index << 2), (index << 2) | 1}) {
      EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(value)), nullptr) << value;
      EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(value))) << value;
    }
  }
  EXPECT_EQ(LiveObjectCount(), 1);
}

// Each kind of object: make it, select it, and try to delete it while selected.
class DeleteSelectedTest : public GdiTest, public ::testing::WithParamInterface<ObjectKind> {
 protected:
  HGDIOBJ Make(HDC dc) {
    switch (GetParam()) {
      case ObjectKind::Bitmap:
        return CreateCompatibleBitmap(dc, 2, 2);
      case ObjectKind::Pen:
        return CreatePen(PS_SOLID, 3, kRed);
      default:
        return CreateSolidBrush(kRed);
    }
  }
};

TEST_P(DeleteSelectedTest, RefusedWhileSelectedAndCountedUntilDeleted) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ object = Make(dc);
  EXPECT_EQ(LiveObjectCount(GetParam()), 1);
  HGDIOBJ previous = SelectObject(dc, object);
  ASSERT_NE(previous, nullptr);

  EXPECT_FALSE(DeleteObject(object));
  EXPECT_EQ(SelectedObject(dc, GetParam()), object);
  EXPECT_EQ(LiveObjectCount(GetParam()), 1);

  EXPECT_EQ(SelectObject(dc, previous), object);
  EXPECT_TRUE(DeleteObject(object));
  EXPECT_FALSE(DeleteObject(object));  // gone: the handle names nothing now
  EXPECT_EQ(SelectObject(dc, object), nullptr);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(LiveObjectCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeleteSelectedTest,
                         ::testing::Values(ObjectKind::Bitmap, ObjectKind::Pen,
                                           ObjectKind::Brush));

TEST_F(ObjectsTest, PenAndBrushMayBeSelectedIntoSeveralContexts) {
  HDC first = CreateCompatibleDC(nullptr), second = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(first, pen);
  EXPECT_NE(SelectObject(second, pen), nullptr);
  SelectObject(first, GetStockObject(BLACK_PEN));
  EXPECT_FALSE(DeleteObject(pen));  // still in the second
  SelectObject(second, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(ObjectsTest, DeletingAStockObjectSucceedsAndChangesNothing) {
  HDC dc = CreateCompatibleDC(nullptr);
  for (int index = WHITE_BRUSH; index <= NULL_PEN; ++index)
    EXPECT_TRUE(DeleteObject(GetStockObject(index))) << index;
  EXPECT_TRUE(DeleteObject(SelectedObject(dc, ObjectKind::Bitmap)));
  EXPECT_EQ(ce::gdi::ObjectKindOf(GetStockObject(BLACK_PEN)), ObjectKind::Pen);
  EXPECT_EQ(SelectedObject(dc, ObjectKind::Pen), GetStockObject(BLACK_PEN));
}

TEST_F(ObjectsTest, DeleteObjectRefusesWhatIsNoBitmapPenOrBrush) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_FALSE(DeleteObject(nullptr));
  EXPECT_FALSE(DeleteObject(dc));
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(device.NewHandle())));
  EXPECT_EQ(LiveObjectCount(ObjectKind::Dc), 1);
}

TEST_F(ObjectsTest, DeleteDcLeavesItsObjectsAliveAndUnselected) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 3);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HBRUSH brush = CreateSolidBrush(kBlue);
  SelectObject(dc, bitmap);
  SelectObject(dc, pen);
  SelectObject(dc, brush);

  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(LiveObjectCount(ObjectKind::Dc), 0);
  EXPECT_EQ(LiveObjectCount(), 3);

  // The bitmap can go into another context, and each object can be deleted.
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_NE(SelectObject(other, bitmap), nullptr);
  EXPECT_TRUE(DeleteDC(other));
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(bitmap), static_cast<HGDIOBJ>(pen),
                         static_cast<HGDIOBJ>(brush)})
    EXPECT_TRUE(DeleteObject(object));
  EXPECT_EQ(LiveObjectCount(), 0);
}

// The life of an off-screen picture and of the pens and brushes of one drawing step.
TEST_F(ObjectsTest, CountsReturnToZeroAfterACycle) {
  HDC buffer = CreateCompatibleDC(nullptr);
  HBITMAP picture = CreateCompatibleBitmap(buffer, 20, 20);
  HGDIOBJ oldBitmap = SelectObject(buffer, picture);
  for (int step = 0; step < 3; ++step) {
    HBRUSH brush = CreateSolidBrush(kWhite);
    HPEN pen = CreatePen(PS_SOLID, 1, kWhite);
    HGDIOBJ oldBrush = SelectObject(buffer, brush);
    HGDIOBJ oldPen = SelectObject(buffer, pen);
    EXPECT_EQ(LiveObjectCount(ObjectKind::Pen), 1);
    EXPECT_EQ(LiveObjectCount(ObjectKind::Brush), 1);
    EXPECT_EQ(LiveObjectCount(), 4);
    Rectangle(buffer, 0, 0, 5, 5);
    SelectObject(buffer, oldPen);
    DeleteObject(pen);
    SelectObject(buffer, oldBrush);
    DeleteObject(brush);
    EXPECT_EQ(LiveObjectCount(), 2);
  }
  SelectObject(buffer, oldBitmap);
  EXPECT_TRUE(DeleteObject(picture));
  EXPECT_TRUE(DeleteDC(buffer));
  EXPECT_EQ(LiveObjectCount(), 0);
}

// The device holds a bounded number of objects, like the platform; a full table refuses new ones
// and takes them again once one is deleted, under a handle never given before.
TEST_F(ObjectsTest, AFullTableRefusesObjectsUntilOneIsDeleted) {
  std::vector<HGDIOBJ> made;
  while (HPEN pen = CreatePen(PS_SOLID, 1, kRed)) made.push_back(pen);
  EXPECT_GT(made.size(), 10000u);
  EXPECT_EQ(CreateSolidBrush(kRed), nullptr);
  EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
  HGDIOBJ last = made.back();
  made.pop_back();
  EXPECT_TRUE(DeleteObject(last));
  HBRUSH brush = CreateSolidBrush(kRed);
  ASSERT_NE(brush, nullptr);
  EXPECT_NE(static_cast<HGDIOBJ>(brush), last);
  EXPECT_EQ(ce::gdi::ObjectKindOf(last), std::nullopt);
  EXPECT_EQ(CreatePen(PS_SOLID, 1, kRed), nullptr);
  made.push_back(brush);
  for (HGDIOBJ object : made) EXPECT_TRUE(DeleteObject(object));
  EXPECT_EQ(LiveObjectCount(), 0);
}

TEST_F(ObjectsTest, HandleOfTheWrongKindIsRefused) {
  HDC dc = NewCanvas(2, 2);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  HBRUSH brush = CreateSolidBrush(kRed);
  RECT all{0, 0, 2, 2};
  EXPECT_EQ(FillRect(dc, &all, reinterpret_cast<HBRUSH>(pen)), 0);
  EXPECT_EQ(Rectangle(reinterpret_cast<HDC>(brush), 0, 0, 2, 2), FALSE);
  BITMAP info{};
  EXPECT_EQ(GetObjectW(pen, sizeof info, &info), 0);
  EXPECT_EQ(GetObjectW(dc, sizeof info, &info), 0);
  EXPECT_EQ(ColorAt(dc, 0, 0), kWhite);
}

TEST_F(ObjectsTest, GetObjectDescribesABitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 7, 5);
  BITMAP info{};
  ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(info.bmType, 0);
  EXPECT_EQ(info.bmWidth, 7);
  EXPECT_EQ(info.bmHeight, 5);
  EXPECT_EQ(info.bmWidthBytes, 28);
  EXPECT_EQ(info.bmPlanes, 1);
  EXPECT_EQ(info.bmBitsPixel, 32);
  EXPECT_EQ(info.bmBits, nullptr);

  EXPECT_EQ(GetObjectW(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  BITMAP untouched{};
  untouched.bmWidth = -9;
  EXPECT_EQ(GetObjectW(bitmap, sizeof untouched - 1, &untouched), 0);
  EXPECT_EQ(untouched.bmWidth, -9);
}

TEST_F(ObjectsTest, CompatibleBitmapIsBlackAndNeedsAContextAndASize) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 2);
  ASSERT_NE(bitmap, nullptr);
  auto pixels = ce::gdi::CopyPixels(bitmap);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->pixels, std::vector<uint32_t>(6, 0));

  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 3, 2), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, 0, 2), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, 3, -1), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, 1 << 16, 1 << 16), nullptr);
  EXPECT_EQ(LiveObjectCount(ObjectKind::Bitmap), 1);
}

TEST_F(ObjectsTest, PenStyleMustBeSolidOrNull) {
  EXPECT_NE(CreatePen(PS_SOLID, 0, kRed), nullptr);
  EXPECT_NE(CreatePen(PS_NULL, 1, kRed), nullptr);
  EXPECT_EQ(CreatePen(1 /* dashed */, 1, kRed), nullptr);
  EXPECT_EQ(LiveObjectCount(ObjectKind::Pen), 2);
}

TEST_F(ObjectsTest, HandlesAreUniqueAcrossKinds) {
  HDC dc = CreateCompatibleDC(nullptr);
  std::vector<HANDLE> handles{dc, CreateCompatibleBitmap(dc, 1, 1), CreatePen(PS_SOLID, 1, 0),
                              CreateSolidBrush(0), GetStockObject(WHITE_BRUSH),
                              GetStockObject(BLACK_PEN)};
  HPEN gone = CreatePen(PS_SOLID, 1, 0);
  DeleteObject(gone);
  handles.push_back(gone);
  handles.push_back(CreatePen(PS_SOLID, 1, 0));  // never the handle of a deleted object
  std::sort(handles.begin(), handles.end());
  EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end());
}

}  // namespace
}  // namespace gdi_test
