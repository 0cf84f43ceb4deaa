/*
 * Reads terminal input one byte at a time and returns one BIOS keystroke for each call of
 * KeyDecoder::next. The first byte picks the path: ESC goes to after_escape, which hands over to
 * csi, ss3 or the Alt table, a byte from 0x80 up goes to utf8, and the rest go through ordinary.
 * The free functions are pure lookups from key and modifiers to a BiosKey. The only state kept
 * between calls is held_, a queue of bytes that were read too far and are served again before the
 * source is asked.
 */
#include "platform/key_decoder.h"

#include <vector>

#include "platform/cp437.h"
#include "platform/scan_codes.h"

namespace platform {

namespace {

constexpr BiosKey kUnlisted{0, kUnlistedScan};
constexpr BiosKey kEsc{keychar::kEsc, scan::kEsc};

// The field order matters: csi() builds one by position as Mods{false, alt, false}.
struct Mods {
  bool shift = false, alt = false, ctrl = false;
};

// xterm's modifier parameter: 1 + shift 1 + alt 2 + ctrl 4 (+ meta 8, taken as alt).
Mods mods_of(int param) {
  Mods m;
  // Parameters 0 and 1 both mean no modifier. For example 5 gives bits 4, Ctrl alone, and 4 gives
  // bits 3, Shift with Alt.
  int bits = param > 1 ? param - 1 : 0;
  m.shift = bits & 1;
  m.alt = (bits & 2) || (bits & 8);
  m.ctrl = bits & 4;
  return m;
}

// The order is that of the rows of kNamedScan, which named() indexes directly, so a new key needs
// its row at the same place.
enum Named { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kCentre, kNamedCount };

// Scan codes of the editing keys: plain (Shift gives the same), Ctrl, Alt.
constexpr uint8_t kNamedScan[kNamedCount][3] = {
    {scan::kUp, scan::kCtrlUp, scan::kAltUp},          {scan::kDown, scan::kCtrlDown, scan::kAltDown},
    {scan::kLeft, scan::kCtrlLeft, scan::kAltLeft},    {scan::kRight, scan::kCtrlRight, scan::kAltRight},
    {scan::kHome, scan::kCtrlHome, scan::kAltHome},    {scan::kEnd, scan::kCtrlEnd, scan::kAltEnd},
    {scan::kPgUp, scan::kCtrlPgUp, scan::kAltPgUp},    {scan::kPgDn, scan::kCtrlPgDn, scan::kAltPgDn},
    {scan::kIns, scan::kCtrlIns, scan::kAltIns},       {scan::kDel, scan::kCtrlDel, scan::kAltDel},
    {scan::kCentre, scan::kCtrlCentre, kUnlistedScan},
};

// Alt wins over Ctrl, and Shift is not looked at. Character 0 marks the result as an extended key.
BiosKey named(Named k, Mods m) { return BiosKey{0, kNamedScan[k][m.alt ? 2 : m.ctrl ? 1 : 0]}; }

// F1 (0) to F12 (11); the BIOS looks at Alt first, then Ctrl, then Shift.
BiosKey function_key(int n, Mods m) {
  // F11 and F12 have bases of their own, so n is counted from 10 there: F12 is n = 11 and gives
  // base + 1.
  if (n < 10) {
    int base = m.alt ? scan::kAltF1 : m.ctrl ? scan::kCtrlF1 : m.shift ? scan::kShiftF1 : scan::kF1;
    return BiosKey{0, static_cast<uint8_t>(base + n)};
  }
  int base = m.alt ? scan::kAltF11 : m.ctrl ? scan::kCtrlF11 : m.shift ? scan::kShiftF11 : scan::kF11;
  return BiosKey{0, static_cast<uint8_t>(base + n - 10)};
}

// Alt held with an ordinary key.
BiosKey alt_of(int c) {
  if (c >= 'a' && c <= 'z') return BiosKey{0, scan::kAltLetter[c - 'a']};
  if (c >= 'A' && c <= 'Z') return BiosKey{0, scan::kAltLetter[c - 'A']};
  if (c >= '1' && c <= '9') return BiosKey{0, static_cast<uint8_t>(scan::kAlt1 + c - '1')};
  switch (c) {
    case '0': return BiosKey{0, scan::kAlt0};
    case '-': return BiosKey{0, scan::kAltMinus};
    case '=': return BiosKey{0, scan::kAltEquals};
    case '[': return BiosKey{0, scan::kAltLeftBracket};
    case ']': return BiosKey{0, scan::kAltRightBracket};
    case ';': return BiosKey{0, scan::kAltSemicolon};
    case '\'': return BiosKey{0, scan::kAltQuote};
    case '`': return BiosKey{0, scan::kAltBackquote};
    case '\\': return BiosKey{0, scan::kAltBackslash};
    case ',': return BiosKey{0, scan::kAltComma};
    case '.': return BiosKey{0, scan::kAltPeriod};
    case '/': return BiosKey{0, scan::kAltSlash};
    // Both bytes a terminal may send for Backspace are taken as that key.
    case keychar::kBackspace:
    case keychar::kDelete: return BiosKey{0, scan::kBackspace};
    case keychar::kEnter: return BiosKey{0, scan::kEnter};
    case keychar::kTab: return BiosKey{0, scan::kAltTab};
    default: return kUnlisted;
  }
}

// An ordinary byte, with the scan codes the PC gave the keys that have one
// the programs might look at.
BiosKey ordinary(int b) {
  switch (b) {
    case 0: return BiosKey{0, scan::kNul};  // Ctrl-2: the NUL key
    case keychar::kDelete:
    case keychar::kBackspace: return BiosKey{keychar::kBackspace, scan::kBackspace};
    case keychar::kTab: return BiosKey{keychar::kTab, scan::kTab};
    case keychar::kEnter: return BiosKey{keychar::kEnter, scan::kEnter};
    case keychar::kEsc: return kEsc;
    default: return BiosKey{static_cast<uint8_t>(b), 0};
  }
}

// A key named by its code point and xterm modifiers (CSI u, modifyOtherKeys).
BiosKey from_codepoint(long code, Mods m) {
  // Tested before everything else because the number lies within the range the next line accepts
  // and would otherwise be treated as a character.
  if (code == 57361) return m.ctrl ? BiosKey{0, scan::kCtrlPrtSc} : kUnlisted;  // PrtSc
  if (code < 0 || code > 0x10FFFF) return kUnlisted;
  // Alt is tested before Ctrl, so Ctrl-Alt with a key gives the Alt code. The bound keeps the cast
  // to int and the table lookup within ASCII.
  if (m.alt) return code < 128 ? alt_of(static_cast<int>(code)) : kUnlisted;
  if (m.ctrl) {
    // The low five bits are the control character, the same for both cases: 'c' (0x63) and 'C'
    // (0x43) both give 3.
    if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'))
      return BiosKey{static_cast<uint8_t>(code & 0x1F), 0};
    switch (code) {
      case '2':
      case '@':
      case ' ': return BiosKey{0, scan::kNul};
      case '[': return BiosKey{keychar::kEsc, 0};
      case '\\': return BiosKey{28, 0};
      case ']': return BiosKey{29, 0};
      case '6':
      case '^': return BiosKey{30, 0};
      case '-':
      case '_': return BiosKey{31, 0};
      case keychar::kEnter: return BiosKey{keychar::kLineFeed, scan::kEnter};
      case keychar::kBackspace:
      case keychar::kDelete: return BiosKey{keychar::kDelete, scan::kBackspace};
      default: return kUnlisted;
    }
  }
  if (code == keychar::kTab && m.shift) return BiosKey{0, scan::kShiftTab};
  if (code < 128) return ordinary(static_cast<int>(code));
  // A negative answer means the code page has no such character.
  int b = unicode_to_cp437(static_cast<char32_t>(code));
  return b >= 0 ? BiosKey{static_cast<uint8_t>(b), 0} : kUnlisted;
}

// The keys of ESC [ n ~ (VT220 and xterm), also with the rxvt finals.
BiosKey tilde_key(int n, Mods m) {
  switch (n) {
    case 1:
    case 7: return named(kHome, m);
    case 2: return named(kIns, m);
    case 3: return named(kDel, m);
    case 4:
    case 8: return named(kEnd, m);
    case 5: return named(kPgUp, m);
    case 6: return named(kPgDn, m);
    // The numbers skip 16 and 22, so each run subtracts one more: 15 gives 4 (F5), 17 gives 5
    // (F6), 21 gives 9 (F10) and 23 gives 10 (F11).
    case 11: case 12: case 13: case 14: case 15: return function_key(n - 11, m);
    case 17: case 18: case 19: case 20: case 21: return function_key(n - 12, m);
    case 23: case 24: return function_key(n - 13, m);
    default: return kUnlisted;
  }
}

BiosKey letter_key(int final_byte, Mods m) {
  switch (final_byte) {
    case 'A': return named(kUp, m);
    case 'B': return named(kDown, m);
    case 'C': return named(kRight, m);
    case 'D': return named(kLeft, m);
    case 'H': return named(kHome, m);
    case 'F': return named(kEnd, m);
    case 'E':
    case 'G': return named(kCentre, m);
    case 'P': case 'Q': case 'R': case 'S': return function_key(final_byte - 'P', m);
    default: return kUnlisted;
  }
}

}  // namespace

int KeyDecoder::get(ByteSource& in, int timeout_ms) {
  // Held bytes are returned at once, whatever the timeout, and must come first to keep the input
  // in order.
  if (!held_.empty()) {
    int b = held_.front();
    held_.pop_front();
    return b;
  }
  return in.next(timeout_ms);
}

std::optional<BiosKey> KeyDecoder::next(ByteSource& in) {
  int b;
  // A timeout is not the end of the input, so the wait starts again. Only kEnd at this point,
  // before a keystroke has begun, gives nullopt.
  do b = get(in, -1);
  while (b == ByteSource::kTimeout);
  if (b == ByteSource::kEnd) return std::nullopt;
  if (b == keychar::kEsc) return after_escape(in);
  if (b >= 0x80) return utf8(in, b);
  return ordinary(b);
}

BiosKey KeyDecoder::after_escape(ByteSource& in) {
  int c = get(in, kEscapeDelayMs);
  // Both kTimeout and kEnd are negative, so an ESC that is the last byte of the input still counts
  // as the Esc key.
  if (c < 0) return kEsc;
  if (c == '[') return csi(in, false);
  if (c == 'O') return ss3(in, false);
  if (c == keychar::kEsc) {
    // Alt held with a key that sends a sequence, or Esc pressed twice.
    int d = get(in, kEscapeDelayMs);
    if (d == '[') return csi(in, true);
    if (d == 'O') return ss3(in, true);
    // unget() pushes to the front, so the later byte goes back first. After ESC ESC x this call
    // returns Esc, and the next one reads ESC x again as Alt-x.
    if (d >= 0) unget(d);
    unget(keychar::kEsc);
    return kEsc;
  }
  if (c >= 0x80) {
    // Called only to consume the rest of the character, whose bytes would otherwise turn up as
    // keystrokes of their own.
    utf8(in, c);
    return kUnlisted;
  }
  return alt_of(c);
}

// Collects the parameters up to the final byte, then chooses the key by that byte. ESC [ 1;5 D
// gives params {1, 5} and final 'D', which is Ctrl-Left. `alt` is true when a second ESC came in
// front, and is added to the modifiers of the sequence.
BiosKey KeyDecoder::csi(ByteSource& in, bool alt) {
  int b = get(in, kSequenceDelayMs);
  if (b < 0) return alt_of('[');  // Alt-[ after all
  if (b == '[') {
    // Linux console: ESC [ [ A to E are F1 to F5.
    int f = get(in, kSequenceDelayMs);
    if (f >= 'A' && f <= 'E') return function_key(f - 'A', Mods{false, alt, false});
    return kUnlisted;
  }
  std::vector<long> params;
  // -1 stands for a parameter left empty, which has to stay distinct from a written 0.
  long current = -1;
  bool sub = false, odd = false;
  while (true) {
    if (b >= '0' && b <= '9') {
      // Digits stop counting once the value is past 1000000, so it never exceeds 10000009 and the
      // later casts to int cannot overflow.
      if (!sub) current = current < 0 ? b - '0' : (current > 1000000 ? current : current * 10 + (b - '0'));
    } else if (b == ';') {
      params.push_back(current);
      current = -1;
      sub = false;
    } else if (b == ':') {
      sub = true;  // sub-parameters (alternate keys) are not needed
    } else if (b >= 0x3C && b <= 0x3F) {
      odd = true;  // private marker: not a key
    } else if (b == '$') {
      // Must be tested before the 0x20 to 0x2F range below, which contains '$' and would mark the
      // sequence as odd.
      break;       // rxvt: Shift held with the key of ESC [ n
    } else if (b >= 0x20 && b <= 0x2F) {
      odd = true;
    } else if (b >= 0x40 && b <= 0x7E) {
      break;
    } else {
      unget(b);    // a byte that cannot be part of the sequence: it was cut
      return kUnlisted;
    }
    b = get(in, kSequenceDelayMs);
    if (b < 0) return kUnlisted;
  }
  // The last parameter has no ';' after it. Pushing it here also means that params[0] exists even
  // for ESC [ A.
  params.push_back(current);
  // Checked only after the final byte was read, so that the whole sequence is consumed and none of
  // it leaks out as typed characters.
  if (odd) return kUnlisted;
  long p0 = params[0] < 0 ? 1 : params[0];
  Mods m = mods_of(params.size() > 1 && params[1] > 0 ? static_cast<int>(params[1]) : 1);
  m.alt = m.alt || alt;
  switch (b) {
    case '~':
      // modifyOtherKeys puts the code third: ESC [ 27;5;97~ is Ctrl with 'a' and gives character
      // 1.
      if (p0 == 27 && params.size() > 2) return from_codepoint(params[2], m);
      return tilde_key(static_cast<int>(p0), m);
    case '^':
      m.ctrl = true;
      return tilde_key(static_cast<int>(p0), m);
    case '$':
      m.shift = true;
      return tilde_key(static_cast<int>(p0), m);
    case '@':
      m.ctrl = m.shift = true;
      return tilde_key(static_cast<int>(p0), m);
    case 'u':
      // Takes params[0] and not p0: an empty code stays -1 and is unlisted, where p0 would make it
      // code 1.
      return from_codepoint(params[0], m);
    case 'Z':
      return BiosKey{0, scan::kShiftTab};
    // Shift need not be set in m, since named() ignores it.
    case 'a': return named(kUp, m);  // rxvt Shift-arrows
    case 'b': return named(kDown, m);
    case 'c': return named(kRight, m);
    case 'd': return named(kLeft, m);
    default:
      return letter_key(b, m);
  }
}

BiosKey KeyDecoder::ss3(ByteSource& in, bool alt) {
  int b = get(in, kSequenceDelayMs);
  if (b < 0) return alt_of('O');  // Alt-O after all
  int mod = 0;
  while ((b >= '0' && b <= '9') || b == ';') {
    // Only the number after the last ';' counts, so ESC O 5 P and ESC O 1;5 P are both Ctrl-F1.
    mod = b == ';' ? 0 : mod * 10 + (b - '0');
    if (mod > 1000) mod = 1000;
    b = get(in, kSequenceDelayMs);
    if (b < 0) return kUnlisted;
  }
  Mods m = mods_of(mod == 0 ? 1 : mod);
  m.alt = m.alt || alt;
  if (b >= 'p' && b <= 'y') return ordinary('0' + (b - 'p'));  // keypad digits
  switch (b) {
    case 'M': return ordinary(13);  // keypad Enter
    case 'j': return ordinary('*');
    case 'k': return ordinary('+');
    case 'l': return ordinary(',');
    case 'm': return ordinary('-');
    case 'n': return ordinary('.');
    case 'o': return ordinary('/');
    case 'X': return ordinary('=');
    case 'a': m.ctrl = true; return named(kUp, m);  // rxvt Ctrl-arrows
    case 'b': m.ctrl = true; return named(kDown, m);
    case 'c': m.ctrl = true; return named(kRight, m);
    case 'd': m.ctrl = true; return named(kLeft, m);
    default:
      // Such a byte cannot end the sequence, so it is put back to begin the next keystroke.
      if (b < 0x40 || b > 0x7E) {
        unget(b);
        return kUnlisted;
      }
      return letter_key(b, m);
  }
}

BiosKey KeyDecoder::utf8(ByteSource& in, int lead) {
  // The lead byte tells how many bytes must follow. 0x80 to 0xC1 and 0xF5 to 0xFF cannot start a
  // character and give 0.
  int need = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xC2 && lead <= 0xDF ? 1 : 0;
  if (need == 0) return BiosKey{static_cast<uint8_t>(lead), 0};
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
  // following bytes. For C3 A9 that is 3, then 3 << 6 | 0x29 = 0xE9.
  char32_t u = static_cast<char32_t>(lead & (0x3F >> need));
  int got[3];
  for (int i = 0; i < need; ++i) {
    int c = get(in, kSequenceDelayMs);
    bool ok = c >= 0 && (c & 0xC0) == 0x80;
    if (ok && i == 0) {
      // No overlong forms, no surrogates, nothing past U+10FFFF.
      if (lead == 0xE0 && c < 0xA0) ok = false;
      if (lead == 0xED && c >= 0xA0) ok = false;
      if (lead == 0xF0 && c < 0x90) ok = false;
      if (lead == 0xF4 && c >= 0x90) ok = false;
    }
    if (!ok) {
      // Not UTF-8 after all: the lead byte is a character of its own and
      // the bytes after it are read again.
      if (c >= 0) unget(c);
      // Goes backwards so that the earliest byte ends up in front. With E2 82 41 the result is E2,
      // and 82 then 41 are read next.
      for (int j = i - 1; j >= 0; --j) unget(got[j]);
      return BiosKey{static_cast<uint8_t>(lead), 0};
    }
    got[i] = c;
    u = (u << 6) | static_cast<char32_t>(c & 0x3F);
  }
  int b = unicode_to_cp437(u);
  return b >= 0 ? BiosKey{static_cast<uint8_t>(b), 0} : kUnlisted;
}

}  // namespace platform
