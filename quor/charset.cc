#include "quor/charset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/cp437.h"

namespace quor {

namespace {

// Code points of the code page's bytes 128 to 255, sorted, for lookup.
const std::array<std::pair<uint32_t, uint8_t>, 128>& high_half() {
  static const auto table = [] {
    std::array<std::pair<uint32_t, uint8_t>, 128> t{};
    for (int b = 128; b < 256; ++b)
      t[static_cast<size_t>(b - 128)] = {platform::cp437_to_unicode(static_cast<uint8_t>(b)), static_cast<uint8_t>(b)};
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

// The bytes of each code page character, so a form can be handed out as a view.
const std::array<char, 256>& byte_chars() {
  static const auto chars = [] {
    std::array<char, 256> c{};
    for (int b = 0; b < 256; ++b) c[static_cast<size_t>(b)] = static_cast<char>(b);
    return c;
  }();
  return chars;
}

struct Plain {
  uint32_t code;
  std::string_view form;
};

// Characters with an obvious plain form, by code point.
constexpr Plain kPlain[] = {
    {0x00A0, " "},   {0x00A9, "(C)"}, {0x00AD, ""},     {0x00AE, "(R)"},  {0x00D7, "x"},    {0x0152, "OE"},
    {0x0153, "oe"},  {0x02BC, "'"},   {0x2002, " "},    {0x2003, " "},    {0x2004, " "},    {0x2005, " "},
    {0x2006, " "},   {0x2007, " "},   {0x2008, " "},    {0x2009, " "},    {0x200A, " "},    {0x200B, ""},
    {0x200C, ""},    {0x200D, ""},    {0x2010, "-"},    {0x2011, "-"},    {0x2012, "-"},    {0x2013, "-"},
    {0x2014, "--"},  {0x2015, "--"},  {0x2018, "'"},    {0x2019, "'"},    {0x201A, "'"},    {0x201B, "'"},
    {0x201C, "\""},  {0x201D, "\""},  {0x201E, "\""},   {0x201F, "\""},   {0x2022, "*"},    {0x2026, "..."},
    {0x202F, " "},   {0x2032, "'"},   {0x2033, "\""},   {0x2039, "<"},    {0x203A, ">"},    {0x205F, " "},
    {0x2060, ""},    {0x2122, "(TM)"}, {0x2190, "<-"},  {0x2192, "->"},   {0x21D2, "=>"},   {0x2212, "-"},
    {0x3000, " "},   {0xFEFF, ""},
};

// Base letters of U+00C0 to U+00FF and U+0100 to U+017F, for the accented
// letters the code page lacks ('.' where there is none).
constexpr std::string_view kLatin1Base = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo.ouuuuyty";
constexpr std::string_view kLatinABase =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

}  // namespace

std::string_view cp437_form(uint32_t code, bool& exact) {
  exact = false;
  const auto& high = high_half();
  // Past the code page's last character (most of a text in another script)
  // only the plain forms are looked through.
  if (code <= high.back().first) {
    auto it = std::lower_bound(high.begin(), high.end(), std::pair<uint32_t, uint8_t>{code, 0});
    if (it != high.end() && it->first == code && !(code == 0x00A0)) {
      exact = true;
      return std::string_view(&byte_chars()[it->second], 1);
    }
  }
  auto p = std::lower_bound(std::begin(kPlain), std::end(kPlain), code,
                            [](const Plain& a, uint32_t c) { return a.code < c; });
  if (p != std::end(kPlain) && p->code == code) return p->form;
  const std::string_view* base = nullptr;
  uint32_t first = 0;
  if (code >= 0xC0 && code < 0x100) {
    base = &kLatin1Base;
    first = 0xC0;
  } else if (code >= 0x100 && code < 0x180) {
    base = &kLatinABase;
    first = 0x100;
  }
  if (base && (*base)[code - first] != '.') return base->substr(code - first, 1);
  return "?";
}

void Utf8Check::feed(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count && valid_; ++i) {
    // Runs of ASCII, eight bytes at a time.
    while (seq_.need == 0 && i + 8 <= count) {
      uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= count) break;
    uint8_t b = bytes[i];
    if (seq_.need > 0) {
      if ((b & 0xC0) != 0x80) {
        valid_ = false;
        break;
      }
      if (seq_.add(b) && !seq_.valid()) valid_ = false;
      continue;
    }
    if (b < 0x80) continue;
    multibyte_ = true;
    if (!seq_.start(b)) valid_ = false;
  }
}

void Cp437Transcoder::emit(uint32_t code, std::string& out) {
  bool exact = false;
  std::string_view form = cp437_form(code, exact);
  out.append(form);
  // The byte order mark only says how the file is encoded.
  if (!exact && code != 0xFEFF) ++replaced_;
}

void Cp437Transcoder::broken(std::string& out) {
  out.push_back('?');
  ++replaced_;
  seq_.need = 0;
}

void Cp437Transcoder::feed(const uint8_t* bytes, size_t count, std::string& out) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t b = bytes[i];
    if (seq_.need > 0) {
      if ((b & 0xC0) == 0x80) {
        if (seq_.add(b)) {
          if (seq_.valid())
            emit(seq_.code, out);
          else
            broken(out);
        }
        continue;
      }
      // The sequence broke off: it is one "?", and this byte starts afresh.
      broken(out);
    }
    if (b < 0x80) {
      // A run of ASCII at once.
      size_t end = i + 1;
      while (end < count && bytes[end] < 0x80) ++end;
      out.append(reinterpret_cast<const char*>(bytes + i), end - i);
      i = end - 1;
    } else if (!seq_.start(b)) {
      broken(out);
    }
  }
}

void Cp437Transcoder::finish(std::string& out) {
  if (seq_.need > 0) broken(out);
}

}  // namespace quor
