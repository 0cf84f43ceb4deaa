#include "textbase/keys.h"

namespace textbase {

namespace {

std::array<uint8_t, 256> build_table() {
  std::array<uint8_t, 256> t{};
  t.fill(keycode::kInvalid);
  t[0] = keycode::kChar;
  t[3] = keycode::kNul;
  t[15] = keycode::kShiftTab;
  t[82] = keycode::kIns;
  t[83] = keycode::kDel;
  t[114] = keycode::kCtrlPrtSc;
  // Alt-letters: scan codes in keyboard order, kinds in alphabet order.
  constexpr const char* kRows = "QWERTYUIOPASDFGHJKLZXCVBNM";
  constexpr uint8_t kScans[26] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                                  33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  for (int i = 0; i < 26; ++i) t[kScans[i]] = static_cast<uint8_t>(keycode::kAltA + (kRows[i] - 'A'));
  for (int i = 0; i < 10; ++i) t[120 + i] = static_cast<uint8_t>(keycode::kAlt1 + i);
  t[130] = keycode::kAltMinus;
  t[131] = keycode::kAltEquals;
  t[71] = keycode::kHome;
  t[79] = keycode::kEnd;
  t[73] = keycode::kPgUp;
  t[81] = keycode::kPgDn;
  t[72] = keycode::kUp;
  t[80] = keycode::kDown;
  t[75] = keycode::kLeft;
  t[77] = keycode::kRight;
  t[76] = keycode::kCentre;
  t[119] = keycode::kCtrlHome;
  t[117] = keycode::kCtrlEnd;
  t[132] = keycode::kCtrlPgUp;
  t[118] = keycode::kCtrlPgDn;
  t[115] = keycode::kCtrlLeft;
  t[116] = keycode::kCtrlRight;
  for (int i = 0; i < 10; ++i) {
    t[59 + i] = static_cast<uint8_t>(keycode::kF1 + i);
    t[84 + i] = static_cast<uint8_t>(keycode::kShiftF1 + i);
    t[94 + i] = static_cast<uint8_t>(keycode::kCtrlF1 + i);
    t[104 + i] = static_cast<uint8_t>(keycode::kAltF1 + i);
  }
  t[133] = keycode::kF11;
  t[134] = keycode::kF11 + 1;
  t[135] = keycode::kShiftF11;
  t[136] = keycode::kShiftF11 + 1;
  t[137] = keycode::kCtrlF11;
  t[138] = keycode::kCtrlF11 + 1;
  t[139] = keycode::kAltF11;
  t[140] = keycode::kAltF11 + 1;
  return t;
}

}  // namespace

const std::array<uint8_t, 256>& extkey_table() {
  static const std::array<uint8_t, 256> table = build_table();
  return table;
}

Key classify_key(platform::BiosKey k) {
  if (k.ch != 0) return Key{k.ch, keycode::kChar};
  return Key{0, extkey_table()[k.scan]};
}

Key EXTKEY(Runtime& rt) { return classify_key(rt.host.keyboard().read_key()); }

void PRESSANYKEY(Runtime& rt) {
  write(rt, "Press any key to continue...");
  EXTKEY(rt);
}

}  // namespace textbase
