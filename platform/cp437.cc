#include "platform/cp437.h"

#include <array>

namespace platform {

namespace {

constexpr char16_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0..7
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 8..15
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16..23
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24..31
};

constexpr char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

Cp437Utf8 build_utf8() {
  Cp437Utf8 t;
  for (int b = 0; b < 256; ++b) {
    char32_t u = cp437_to_unicode(static_cast<uint8_t>(b));
    auto& out = t.bytes[b];
    if (u < 0x80) {
      out[0] = static_cast<char>(u);
      t.length[b] = 1;
    } else if (u < 0x800) {
      out[0] = static_cast<char>(0xC0 | (u >> 6));
      out[1] = static_cast<char>(0x80 | (u & 0x3F));
      t.length[b] = 2;
    } else {
      out[0] = static_cast<char>(0xE0 | (u >> 12));
      out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out[2] = static_cast<char>(0x80 | (u & 0x3F));
      t.length[b] = 3;
    }
  }
  return t;
}

}  // namespace

char32_t cp437_to_unicode(uint8_t b) {
  if (b < 32) return kLow[b];
  if (b == 127) return 0x2302;
  if (b < 128) return b;
  return kHigh[b - 128];
}

const Cp437Utf8& cp437_utf8_table() {
  static const Cp437Utf8 table = build_utf8();
  return table;
}

std::string_view cp437_utf8(uint8_t b) {
  const Cp437Utf8& table = cp437_utf8_table();
  return std::string_view(table.bytes[b].data(), table.length[b]);
}

int unicode_to_cp437(char32_t u) {
  if (u >= 32 && u < 127) return static_cast<int>(u);
  if (u < 0x80) return -1;
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == u) return 128 + i;
  return -1;
}

std::string printable_name(std::string_view name) {
  std::string shown;
  shown.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<uint8_t>(name[i]);
    const bool c1 = b == 0xC2 && i + 1 < name.size() && static_cast<uint8_t>(name[i + 1]) >= 0x80 &&
                    static_cast<uint8_t>(name[i + 1]) <= 0x9F;
    if (c1) ++i;  // both bytes of the sequence become one '?'
    shown.push_back(is_control_byte(b) || c1 ? '?' : name[i]);
  }
  return shown;
}

namespace {

// ASCII stand-ins, byte by byte: a letter without its accent, a symbol by
// the ASCII character nearest in look, the frames as + - |.
constexpr char kAsciiLow[33] =
    " oo*****oooo*dd*><|!PS_|^v><L-^v";
constexpr char kAsciiHigh[129] =
    "CueaaaaceeeiiiAA"   // 128
    "EaAooouuyOUcLYPf"   // 144
    "aiounNao?--24!<>"   // 160
    "###|++++++|+++++"   // 176
    "++++-++++++++-++"   // 192
    "+++++++++++#####"   // 208
    "aBGpSsutFOOd8fen"   // 224
    "=+><||/~o..vn2o ";  // 240

// VT100 line-drawing letters: the frames single-lined, the blocks, arrows
// and the few symbols the set has.
char line_drawing_letter(uint8_t b) {
  switch (b) {
    case 4: return '`';                           // diamond
    case 7: case 249: case 250: return '~';       // bullets
    case 16: case 26: return '+';                 // right arrows
    case 17: case 27: return ',';                 // left arrows
    case 24: case 30: return '-';                 // up arrows
    case 25: case 31: return '.';                 // down arrows
    case 156: return '}';                         // pound sign
    case 176: case 177: case 178: return 'a';     // shades
    case 179: case 186: return 'x';               // vertical lines
    case 196: case 205: return 'q';               // horizontal lines
    case 180: case 181: case 182: case 185: return 'u';
    case 183: case 184: case 187: case 191: return 'k';
    case 188: case 189: case 190: case 217: return 'j';
    case 192: case 200: case 211: case 212: return 'm';
    case 193: case 202: case 207: case 208: return 'v';
    case 194: case 203: case 209: case 210: return 'w';
    case 195: case 198: case 199: case 204: return 't';
    case 197: case 206: case 215: case 216: return 'n';
    case 201: case 213: case 214: case 218: return 'l';
    case 219: case 220: case 221: case 222: case 223: case 254: return '0';
    case 227: return '{';                         // pi
    case 241: return 'g';                         // plus or minus
    case 242: return 'z';                         // greater or equal
    case 243: return 'y';                         // less or equal
    case 248: return 'f';                         // degree
    default: return 0;
  }
}

}  // namespace

char cp437_ascii(uint8_t b) {
  if (b < 32) return kAsciiLow[b];
  if (b == 127) return '^';
  if (b < 128) return static_cast<char>(b);
  return kAsciiHigh[b - 128];
}

char cp437_line_drawing(uint8_t b) { return line_drawing_letter(b); }

}  // namespace platform
