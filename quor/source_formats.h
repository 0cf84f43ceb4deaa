// Source files that are not plain text, read as the text they hold:
// compressed files (.gz, .bz2, .xz, .zst) through the reference library of
// each format (zlib, libbz2, liblzma, libzstd), and HTML (.html, .htm, .xhtml, also compressed)
// through libxml2's HTML parser: tags, comments, scripts and styles
// dropped, entities decoded, block elements and <br> ending lines, and
// the text kept to the lines of the source (white space within a line
// collapsed outside <pre>).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

struct SourceFormat {
  bool compressed = false;
  bool html = false;
};

// The format a file's name says: a compression suffix, and (before it) an
// HTML one; letters in any case.
SourceFormat format_of_name(std::string_view name);

// The decompressed bytes of `raw`, at most `limit` of them. False when
// `raw` is not a compressed file, is damaged or truncated, or holds more
// than `limit` bytes, with `error` saying which ("truncated gzip input").
bool decompress(std::span<const uint8_t> raw, size_t limit, std::string& out, std::string& error);

// One line of an HTML document's text, in UTF-8, with the line of the
// source file its first text stands on.
struct TextLine {
  uint32_t source_line = 1;
  std::string text;
};

// The text of an HTML document, line by line. Never fails: what the parser
// cannot make sense of is recovered from or left out.
std::vector<TextLine> html_text(std::string_view html);

}  // namespace quor
