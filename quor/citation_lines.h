// The text of `quor find`'s answers: NAME:LINE:text, the document name and
// the line's text in UTF-8 (from code page 437) with trailing spaces
// trimmed; with colour, the query's terms marked in the text as the
// viewer's follow mode marks them on a page.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "textbase/records.h"

namespace quor {

// Code page 437 bytes as UTF-8, trailing spaces trimmed.
std::string utf8_of(std::string_view cp437);

// Which columns of a line are drawn marked (column k is marks[k - 1]).
using LineMarks = std::array<bool, textbase::kLineWidth>;

// The SGR sequences around a marked stretch.
inline constexpr std::string_view kMarkOn = "\x1b[1;31m";
inline constexpr std::string_view kMarkOff = "\x1b[m";

// The text of a line: columns 1 to its last non-blank column in UTF-8,
// each marked stretch between kMarkOn and kMarkOff when `marks` is given.
std::string line_text(const textbase::LINEREC& line, const LineMarks* marks);

// Appends "NAME:LINE:" and the text (see line_text) and a newline.
void append_citation_line(std::string& out, std::string_view name, uint16_t line_number, const textbase::LINEREC& line,
                          const LineMarks* marks);

}  // namespace quor
