// wsprintfW, the runtime's own formatter: a fixed set of conversions, no floating point, and at
// most 1024 characters of output.
#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <string>

namespace {

constexpr size_t kMaxOutput = 1024;

struct Conversion {
  bool left = false;      // '-': pad on the right
  bool zero = false;      // '0': pad numbers with zeros
  bool alternate = false; // '#': 0x before a hexadecimal number
  size_t width = 0;
  int precision = -1;     // digits at least, or characters at most for a string
  char size = 0;          // 'h', 'l' or none
};

class Output {
 public:
  explicit Output(LPWSTR buffer) : buffer_(buffer) {}
  void Put(wchar_t c) {
    if (count_ < kMaxOutput) buffer_[count_++] = c;
  }
  void Put(const std::wstring& s) {
    for (wchar_t c : s) Put(c);
  }
  // A converted field, padded to the width: spaces on either side, or zeros after the sign
  // and prefix of a number.
  void Field(const Conversion& conv, const std::wstring& prefix, const std::wstring& body,
             bool numeric) {
    size_t length = prefix.size() + body.size();
    size_t pad = conv.width > length ? conv.width - length : 0;
    if (conv.left) {
      Put(prefix);
      Put(body);
      Put(std::wstring(pad, L' '));
    } else if (conv.zero && numeric && conv.precision < 0) {
      Put(prefix);
      Put(std::wstring(pad, L'0'));
      Put(body);
    } else {
      Put(std::wstring(pad, L' '));
      Put(prefix);
      Put(body);
    }
  }
  int Finish() {
    buffer_[count_] = L'\0';
    return static_cast<int>(count_);
  }

 private:
  LPWSTR buffer_;
  size_t count_ = 0;
};

std::wstring Digits(uint32_t value, unsigned base, bool upper, int precision) {
  const wchar_t* set = upper ? L"0123456789ABCDEF" : L"0123456789abcdef";
  std::wstring out;
  while (value != 0) {
    out.insert(out.begin(), set[value % base]);
    value /= base;
  }
  // A precision is the least number of digits; precision 0 prints nothing for zero.
  size_t least = precision < 0 ? 1 : static_cast<size_t>(precision);
  if (out.size() < least) out.insert(0, least - out.size(), L'0');
  return out;
}

// The argument of an integer conversion, as the 32-bit value the platform's runtime reads.
uint32_t IntegerArgument(va_list& args, const Conversion& conv, bool isSigned) {
  uint32_t value = static_cast<uint32_t>(va_arg(args, int));
  if (conv.size == 'h')
    value = isSigned ? static_cast<uint32_t>(static_cast<int16_t>(value)) : (value & 0xFFFFu);
  return value;
}

}  // namespace

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
  if (buffer == nullptr || format == nullptr) return 0;
  va_list args;
  va_start(args, format);
  Output out(buffer);
  for (const wchar_t* p = format; *p != L'\0'; ++p) {
    if (*p != L'%') {
      out.Put(*p);
      continue;
    }
    const wchar_t* start = p++;
    Conversion conv;
    for (;; ++p) {
      if (*p == L'-') conv.left = true;
      else if (*p == L'0') conv.zero = true;
      else if (*p == L'#') conv.alternate = true;
      else break;
    }
    while (*p >= L'0' && *p <= L'9') conv.width = conv.width * 10 + static_cast<size_t>(*p++ - L'0');
    if (*p == L'.') {
      conv.precision = 0;
      for (++p; *p >= L'0' && *p <= L'9'; ++p) conv.precision = conv.precision * 10 + (*p - L'0');
    }
    if (*p == L'h' || *p == L'l') conv.size = static_cast<char>(*p++);
    switch (*p) {
      case L'd':
      case L'i': {
        auto value = static_cast<int32_t>(IntegerArgument(args, conv, true));
        uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        out.Field(conv, value < 0 ? L"-" : L"", Digits(magnitude, 10, false, conv.precision), true);
        break;
      }
      case L'u':
        out.Field(conv, L"", Digits(IntegerArgument(args, conv, false), 10, false, conv.precision),
                  true);
        break;
      case L'x':
      case L'X': {
        uint32_t value = IntegerArgument(args, conv, false);
        bool upper = *p == L'X';
        std::wstring prefix = conv.alternate && value != 0 ? (upper ? L"0X" : L"0x") : L"";
        out.Field(conv, prefix, Digits(value, 16, upper, conv.precision), true);
        break;
      }
      case L'c':
        out.Field(conv, L"", std::wstring(1, static_cast<wchar_t>(va_arg(args, int))), false);
        break;
      case L's':
      case L'S': {
        // %s is a wide string in the wide function, %S a narrow one; hs and ls say so outright.
        bool narrow = conv.size == 'h' || (*p == L'S' && conv.size != 'l');
        std::wstring text;
        if (narrow) {
          const char* s = va_arg(args, const char*);
          if (s == nullptr) s = "(null)";
          for (; *s != '\0'; ++s) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*s)));
        } else {
          const wchar_t* s = va_arg(args, const wchar_t*);
          text = s != nullptr ? s : L"(null)";
        }
        if (conv.precision >= 0 && text.size() > static_cast<size_t>(conv.precision))
          text.resize(static_cast<size_t>(conv.precision));
        out.Field(conv, L"", text, false);
        break;
      }
      case L'%':
        out.Put(L'%');
        break;
      case L'\0':
        // A format that ends inside a conversion: the rest is copied as it stands.
        out.Put(std::wstring(start, p));
        --p;
        break;
      default:
        // An unknown conversion prints its character.
        out.Put(*p);
        break;
    }
  }
  va_end(args);
  return out.Finish();
}
