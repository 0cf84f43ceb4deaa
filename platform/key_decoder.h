// Turns the bytes a VT/xterm terminal sends for a keystroke into the BIOS
// keystroke the programs expect: an ordinary character, or character 0 and
// the PC scan code of an extended key.
//
// Decoded:
//   - arrows, Home, End, PgUp, PgDn, Ins, Del and the keypad centre, plain
//     and with Ctrl or Alt (Shift gives the plain key, as on the PC), in
//     the CSI forms (ESC [ A, ESC [ 1;5 D, ESC [ 5 ~, ESC [ 3;3 ~ ...), the
//     SS3 forms (ESC O A, ESC O H, ESC O E) and the rxvt and Linux console
//     variants;
//   - F1 to F12 plain and with Shift, Ctrl or Alt (Alt wins over Ctrl and
//     Ctrl over Shift, as in the BIOS): ESC O P..S, ESC [ 11~..24~,
//     ESC [ 1;2P, ESC [ 15;5~, ESC [ [ A..E;
//   - Shift-Tab (ESC [ Z); Ctrl-2 / Ctrl-Space (byte 0) as the NUL key;
//   - ESC followed by a letter, digit, '-' or '=' as Alt of that key, and
//     ESC before another sequence as Alt of that key;
//   - the CSI u form (ESC [ code;mods u), Ctrl-PrtSc included;
//   - a lone ESC, with no further byte within kEscapeDelayMs, as the Esc
//     key (27); Backspace (127) as the PC Backspace (8);
//   - UTF-8 of a character that code page 437 has, as that byte; a byte
//     that does not start valid UTF-8 passes through as itself.
// An unknown or cut-off sequence gives character 0 with kUnlistedScan (an
// "invalid" extended key), never an error.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/host.h"

namespace platform {

// Where the decoder's bytes come from.
class ByteSource {
 public:
  static constexpr int kTimeout = -1;  // nothing within the time asked
  static constexpr int kEnd = -2;      // the input has ended
  virtual ~ByteSource() = default;
  // The next byte (0 to 255), waiting at most `timeout_ms` (< 0: as long as
  // it takes), or kTimeout or kEnd.
  virtual int next(int timeout_ms) = 0;
};

// How long a lone ESC waits for the rest of a sequence.
inline constexpr int kEscapeDelayMs = 30;
// How long the bytes inside a sequence may straggle.
inline constexpr int kSequenceDelayMs = 100;
// The scan code of a key the keystroke table does not list.
inline constexpr uint8_t kUnlistedScan = 0xFF;

class KeyDecoder {
 public:
  // The next keystroke; nothing when the input has ended before one began.
  std::optional<BiosKey> next(ByteSource& in);
  // True when bytes already read belong to the next keystroke.
  bool pending() const { return !held_.empty(); }

 private:
  int get(ByteSource& in, int timeout_ms);
  void unget(int b) { held_.push_front(b); }
  BiosKey after_escape(ByteSource& in);
  BiosKey csi(ByteSource& in, bool alt);
  BiosKey ss3(ByteSource& in, bool alt);
  BiosKey utf8(ByteSource& in, int lead);

  std::deque<int> held_;
};

}  // namespace platform
