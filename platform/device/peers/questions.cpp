#include "device/peers/questions.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "user/messaging.h"

namespace ce::peers {

namespace {

constexpr std::string_view kWindow = "WINDOW\t";

std::string ToUtf8(LPCWSTR s) {
  std::string out;
  for (; s != nullptr && *s != 0; ++s) {
    auto c = static_cast<uint32_t>(*s);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::optional<std::string> Field(LPCWSTR s) {
  if (s == nullptr) return std::string("-");
  std::string text = ToUtf8(s);
  if (text.find_first_of("\t\n") != std::string::npos) return std::nullopt;
  return "=" + text;
}

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t tab = s.find('\t', start);
    parts.push_back(s.substr(start, tab - start));
    if (tab == std::string::npos) return parts;
    start = tab + 1;
  }
}

}  // namespace

std::optional<std::string> FindQuestion(LPCWSTR className, LPCWSTR title) {
  std::wstring folded = className != nullptr ? user::FoldCase(className) : L"";
  auto cls = Field(className != nullptr ? folded.c_str() : nullptr);
  auto name = Field(title);
  if (!cls || !name) return std::nullopt;
  return "FIND\t" + *cls + "\t" + *name;
}

std::optional<std::string> FoundWindow(const std::string& answer) {
  if (!answer.starts_with(kWindow)) return std::nullopt;
  return answer.substr(kWindow.size());
}

std::string RaiseQuestion(const std::string& window) { return "RAISE\t" + window; }

bool Raised(const std::string& answer) { return answer == "OK"; }

std::string Answer(const std::string& question) {
  std::vector<std::string> parts = Split(question);
  auto& windows = user::User().windows;
  if (parts.size() == 3 && parts[0] == "FIND") {
    for (user::Window* w : windows.TopLevel()) {
      if (w->topmost) continue;
      if (parts[1] != "-" && parts[1] != "=" + ToUtf8(user::FoldCase(w->className).c_str()))
        continue;
      if (parts[2] != "-" && parts[2] != "=" + ToUtf8(w->text.c_str())) continue;
      return std::string(kWindow) + std::to_string(reinterpret_cast<uintptr_t>(w->handle));
    }
    return "NONE";
  }
  if (parts.size() == 2 && parts[0] == "RAISE") {
    auto hwnd = reinterpret_cast<HWND>(std::strtoull(parts[1].c_str(), nullptr, 10));
    if (windows.Find(hwnd) == nullptr) return "NONE";
    SetForegroundWindow(hwnd);
    return "OK";
  }
  return "NONE";
}

}  // namespace ce::peers
