#include "quor/citation_lines.h"

#include <charconv>

#include "platform/cp437.h"

namespace quor {

namespace {

std::string_view trimmed_right(std::string_view s) {
  size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

}  // namespace

std::string utf8_of(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : trimmed_right(cp437)) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b >= 32 && b < 127)
      out.push_back(c);  // printable ASCII is itself
    else
      out.append(platform::cp437_utf8(b));
  }
  // A NUL shows as a space: trim what ends in one.
  out.resize(trimmed_right(out).size());
  return out;
}

std::string line_text(const textbase::LINEREC& line, const LineMarks* marks) {
  std::string_view text = trimmed_right(line.view());
  if (!marks) return utf8_of(text);
  std::string out;
  bool on = false;
  for (size_t k = 0; k < text.size(); ++k) {
    // `marks` is indexed by the code page byte, not by the UTF-8 output, where one character may
    // take several bytes.
    bool marked = (*marks)[k];
    if (marked != on) {
      out.append(marked ? kMarkOn : kMarkOff);
      on = marked;
    }
    out.append(platform::cp437_utf8(static_cast<uint8_t>(text[k])));
  }
  // Closes a stretch that runs to the last non-blank column, so the colour cannot spill into the
  // next line.
  if (on) out.append(kMarkOff);
  return out;
}

void append_citation_line(std::string& out, std::string_view name, uint16_t line_number, const textbase::LINEREC& line,
                          const LineMarks* marks) {
  out.append(utf8_of(name));
  out.push_back(':');
  char digits[8];
  // A uint16_t has at most five digits (65535), so the buffer suffices and `ec` needs no test.
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, line_number);
  out.append(digits, end);
  out.push_back(':');
  out.append(line_text(line, marks));
  out.push_back('\n');
}

}  // namespace quor
