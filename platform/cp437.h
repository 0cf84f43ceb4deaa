// Code page 437, the character set of the PC text screen, and its mapping
// to Unicode. Every byte has a glyph: 0 to 31 and 127 are the symbols the
// PC showed for them (smiley, hearts, arrows, the house), never control
// characters, so no byte of a file can reach the terminal as a command.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of the glyph of byte b (0 shows as a space).
char32_t cp437_to_unicode(uint8_t b);

// The UTF-8 bytes of the glyph of byte b: 1 to 3 bytes of static storage.
std::string_view cp437_utf8(uint8_t b);

// The same for every byte at once, for a writer of many glyphs: the bytes
// of b are bytes[b], length[b] of them (the rest of the four are zero).
struct Cp437Utf8 {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<uint8_t, 256> length{};
};
const Cp437Utf8& cp437_utf8_table();

// The byte whose glyph is code point u, for keyboard input: ASCII 32 to 126
// as itself, and the letters, symbols and line-drawing glyphs of 128 to 255.
// Returns -1 when code page 437 has no such character.
int unicode_to_cp437(char32_t u);

// For a terminal that is not UTF-8: a printable ASCII character that
// stands for byte b (a letter without its accent, + - | for the frames),
// and the VT100 line-drawing letter that shows it ('q' for a horizontal
// line, 'l' for a top left corner), or 0 where the set has none.
char cp437_ascii(uint8_t b);
char cp437_line_drawing(uint8_t b);

// True for the bytes a terminal takes as commands: 0 to 31 and 127.
inline bool is_control_byte(uint8_t b) { return b < 32 || b == 127; }

// A file or document name made safe for a line of plain console output:
// every control byte becomes '?', and so does a UTF-8 encoded C1 control
// (U+0080 to U+009F, which some terminals obey as well). Everything else,
// UTF-8 names included, is kept. The viewer's screen needs no such care:
// it shows every byte as its glyph (ScreenGrid::write_glyphs).
std::string printable_name(std::string_view name);

}  // namespace platform
