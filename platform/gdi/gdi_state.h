#pragma once
namespace ce::gdi {
class GdiState {};
}  // namespace ce::gdi
