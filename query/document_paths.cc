#include "query/document_paths.h"

#include <algorithm>
#include <numeric>

#include "platform/cp437.h"

namespace query {

namespace {

// One UTF-8 sequence at `s[i]`: its code point and length, or length 0
// when the bytes there are not one.
size_t utf8_at(std::string_view s, size_t i, char32_t& code) {
  const uint8_t b = static_cast<uint8_t>(s[i]);
  size_t n = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  code = b & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (size_t k = 1; k < n; ++k) {
    const uint8_t c = static_cast<uint8_t>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    code = code << 6 | (c & 0x3F);
  }
  return n;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_nocase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lower(x) == lower(y);
         });
}

}  // namespace

std::string document_path(const Textbase& tb, uint16_t doc) {
  if (!tb.record || doc < 1 || doc > tb.record->docs.size()) return {};
  const std::string& path = tb.record->docs[doc - 1].path;
  std::string out;
  out.reserve(path.size());
  for (size_t i = 0; i < path.size();) {
    const uint8_t b = static_cast<uint8_t>(path[i]);
    char32_t code = 0;
    const size_t n = b >= 0x80 ? utf8_at(path, i, code) : 0;
    if (n == 0) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    const int pc = platform::unicode_to_cp437(code);
    out.push_back(pc < 0 ? '?' : static_cast<char>(pc));
    i += n;
  }
  return out;
}

std::string name_in_field(std::string_view name, size_t width) {
  if (name.size() <= width) {
    std::string out(name);
    out.resize(width, ' ');
    return out;
  }
  if (width <= 3) return std::string(name.substr(name.size() - width));
  return "..." + std::string(name.substr(name.size() - (width - 3)));
}

std::vector<uint16_t> documents_in_path_order(const Textbase& tb) {
  std::vector<uint16_t> order;
  if (!tb.record) return order;
  const auto& docs = tb.record->docs;
  order.resize(docs.size());
  std::iota(order.begin(), order.end(), uint16_t{1});
  std::stable_sort(order.begin(), order.end(), [&docs](uint16_t a, uint16_t b) {
    return docs[a - 1].path < docs[b - 1].path;
  });
  return order;
}

PathLookup document_by_path(const Textbase& tb, std::string_view typed) {
  PathLookup out;
  if (!tb.record || typed.empty()) return out;
  const auto& docs = tb.record->docs;
  std::string shown;
  // Exact first (as typed, then in either case), then tails of whole
  // components, then any tail.
  for (int pass = 0; pass < 4 && out.matches == 0; ++pass) {
    for (uint16_t d = 1; d <= docs.size(); ++d) {
      if (docs[d - 1].part > 1) continue;  // a later part of a file counted already
      shown = document_path(tb, d);
      bool match = false;
      if (pass == 0) {
        match = shown == typed;
      } else if (pass == 1) {
        match = same_nocase(shown, typed);
      } else if (shown.size() > typed.size()) {
        const std::string_view tail = std::string_view(shown).substr(shown.size() - typed.size());
        match = (pass == 3 || shown[shown.size() - typed.size() - 1] == '/') && same_nocase(tail, typed);
      }
      if (!match) continue;
      if (out.matches++ == 0) out.doc = d;
    }
    if (pass < 2 && out.matches > 1) out.matches = 1;  // the same path twice: the first
  }
  if (out.matches != 1) out.doc = 0;
  return out;
}

}  // namespace query
