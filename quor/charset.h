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

// Checks a file block by block: is_utf8_text() holds at the end when the
// bytes were valid UTF-8 as a whole and held at least one multi-byte
// sequence (plain ASCII is the same in both character sets).
class Utf8Check {
 public:
  void feed(const uint8_t* bytes, size_t count);
  bool is_utf8_text() const { return valid_ && need_ == 0 && multibyte_; }

 private:
  int need_ = 0;       // continuation bytes still to come
  uint32_t code_ = 0;  // the code point being assembled
  uint32_t min_ = 0;   // its least value, to refuse overlong forms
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

  int need_ = 0;
  uint32_t code_ = 0;
  uint32_t min_ = 0;
  int64_t replaced_ = 0;
};

// The code page 437 form of code point `code` (at or above 128): its own
// byte when the code page has it (`exact` true), else the plain form, which
// may be empty (zero-width characters, the byte order mark) or "?".
std::string_view cp437_form(uint32_t code, bool& exact);

}  // namespace quor
