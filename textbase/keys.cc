/*
 * Reduces a BIOS keystroke to a character or a kind code. EXTKEY reads from the host's keyboard
 * and hands the result to classify_key, which consults the table only when the character is 0. The
 * table is built on first use and only read afterwards.
 */
#include "textbase/keys.h"

#include "platform/scan_codes.h"

namespace textbase {

namespace {

std::array<uint8_t, 256> build_table() {
  namespace scan = platform::scan;
  std::array<uint8_t, 256> t{};
  // kNul is 0, so without this fill a scan code that gets no entry below would pass for kNul
  // instead of kInvalid.
  t.fill(keycode::kInvalid);
  t[scan::kNone] = keycode::kChar;
  t[scan::kNul] = keycode::kNul;
  t[scan::kShiftTab] = keycode::kShiftTab;
  t[scan::kIns] = keycode::kIns;
  t[scan::kDel] = keycode::kDel;
  t[scan::kCtrlPrtSc] = keycode::kCtrlPrtSc;
  // Alt-letters: kinds in alphabet order.
  for (int i = 0; i < 26; ++i) t[scan::kAltLetter[i]] = static_cast<uint8_t>(keycode::kAltA + i);
  // These are kinds 33 to 42, ending just below kAltMinus at 43.
  for (int i = 0; i < 10; ++i) t[scan::kAlt1 + i] = static_cast<uint8_t>(keycode::kAlt1 + i);
  t[scan::kAltMinus] = keycode::kAltMinus;
  t[scan::kAltEquals] = keycode::kAltEquals;
  t[scan::kHome] = keycode::kHome;
  t[scan::kEnd] = keycode::kEnd;
  t[scan::kPgUp] = keycode::kPgUp;
  t[scan::kPgDn] = keycode::kPgDn;
  t[scan::kUp] = keycode::kUp;
  t[scan::kDown] = keycode::kDown;
  t[scan::kLeft] = keycode::kLeft;
  t[scan::kRight] = keycode::kRight;
  t[scan::kCentre] = keycode::kCentre;
  t[scan::kCtrlHome] = keycode::kCtrlHome;
  t[scan::kCtrlEnd] = keycode::kCtrlEnd;
  t[scan::kCtrlPgUp] = keycode::kCtrlPgUp;
  t[scan::kCtrlPgDn] = keycode::kCtrlPgDn;
  t[scan::kCtrlLeft] = keycode::kCtrlLeft;
  t[scan::kCtrlRight] = keycode::kCtrlRight;
  // The kinds of a group run on without a gap, kF1 + 9 being 71 and kF11 being 72, but the scan
  // codes of F11 and F12 start from constants of their own, hence the second loop.
  for (int i = 0; i < 10; ++i) {
    t[scan::kF1 + i] = static_cast<uint8_t>(keycode::kF1 + i);
    t[scan::kShiftF1 + i] = static_cast<uint8_t>(keycode::kShiftF1 + i);
    t[scan::kCtrlF1 + i] = static_cast<uint8_t>(keycode::kCtrlF1 + i);
    t[scan::kAltF1 + i] = static_cast<uint8_t>(keycode::kAltF1 + i);
  }
  // F11 and F12 of each group.
  for (int i = 0; i < 2; ++i) {
    t[scan::kF11 + i] = static_cast<uint8_t>(keycode::kF11 + i);
    t[scan::kShiftF11 + i] = static_cast<uint8_t>(keycode::kShiftF11 + i);
    t[scan::kCtrlF11 + i] = static_cast<uint8_t>(keycode::kCtrlF11 + i);
    t[scan::kAltF11 + i] = static_cast<uint8_t>(keycode::kAltF11 + i);
  }
  return t;
}

}  // namespace

const std::array<uint8_t, 256>& extkey_table() {
  static const std::array<uint8_t, 256> table = build_table();
  return table;
}

Key classify_key(platform::BiosKey k) {
  // A nonzero character settles the kind, whatever the scan code.
  if (k.ch != 0) return Key{k.ch, keycode::kChar};
  return Key{0, extkey_table()[k.scan]};
}

Key EXTKEY(Runtime& rt) { return classify_key(rt.host.keyboard().read_key()); }

void PRESSANYKEY(Runtime& rt) {
  write(rt, "Press any key to continue...");
  // The key is read and dropped, so an extended key ends the wait too.
  EXTKEY(rt);
}

}  // namespace textbase
