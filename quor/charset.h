// Today's text into code page 437, the character set of the textbase: a file
// of UTF-8 text is transcoded as it is read; a character the code page lacks
// becomes its closest plain form where one is obvious (typographic quotes
// and dashes, the ellipsis, the special spaces, accented Latin letters as
// their base letter) and "?" otherwise. Each such character is counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quor {

enum class Charset {
  Auto,   // UTF-8 when the file is valid UTF-8 with a multi-byte sequence, else code page 437
  Utf8,   // every file is UTF-8; a byte that is not valid UTF-8 becomes "?"
  Cp437,  // bytes as they are
};

// One UTF-8 sequence being assembled, byte by byte; shared by the check and
// the transcoder so both read UTF-8 by the same rules.
struct Utf8Sequence {
  int need = 0;       // continuation bytes still to come
  uint32_t code = 0;  // the code point being assembled
  uint32_t min = 0;   // its least value, to refuse overlong forms

  // Starts a sequence at lead byte `b` (at or above 128); false when `b`
  // cannot lead one.
  bool start(uint8_t b) {
    if (b >= 0xC2 && b < 0xE0) {
      need = 1, code = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b < 0xF0) {
      need = 2, code = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b < 0xF5) {
      need = 3, code = b & 0x07, min = 0x10000;
    } else {
      return false;
    }
    return true;
  }
  // Adds continuation byte `b`; true when that completes the sequence.
  bool add(uint8_t b) {
    code = code << 6 | (b & 0x3F);
    return --need == 0;
  }
  // A completed sequence names a code point in its shortest form, and no
  // surrogate.
  bool valid() const { return code >= min && code <= 0x10FFFF && !(code >= 0xD800 && code < 0xE000); }
};

// Checks a file block by block: is_utf8_text() holds at the end when the
// bytes were valid UTF-8 as a whole and held at least one multi-byte
// sequence (plain ASCII is the same in both character sets).
class Utf8Check {
 public:
  void feed(const uint8_t* bytes, size_t count);
  bool is_utf8_text() const { return valid_ && seq_.need == 0 && multibyte_; }

 private:
  Utf8Sequence seq_;
  bool valid_ = true;
  bool multibyte_ = false;
};

// Transcodes UTF-8 to code page 437 block by block; a sequence may be split
// across blocks.
class Cp437Transcoder {
 public:
  // Appends the code page 437 form of the bytes to `out`.
  void feed(const uint8_t* bytes, size_t count, std::string& out);
  // The end of the file: a sequence left open is one "?".
  void finish(std::string& out);
  // Characters written as a plain form or "?" (invalid sequences included).
  int64_t replaced() const { return replaced_; }

 private:
  void emit(uint32_t code, std::string& out);
  void broken(std::string& out);

  Utf8Sequence seq_;
  int64_t replaced_ = 0;
};

// The code page 437 form of code point `code` (at or above 128): its own
// byte when the code page has it (`exact` true), else the plain form, which
// may be empty (zero-width characters, the byte order mark) or "?".
std::string_view cp437_form(uint32_t code, bool& exact);

}  // namespace quor
