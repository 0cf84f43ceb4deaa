// Keystrokes as the programs see them: a character and an 8-bit kind. An
// ordinary key is its character with kind 6; an extended key is character 0
// with the kind the scan-code table gives it.
#pragma once

#include <array>
#include <cstdint>

#include "textbase/runtime.h"

namespace textbase {

struct Key {
  uint8_t ch = 0;
  uint8_t code = 6;
};

// Kinds of keystroke.
namespace keycode {
inline constexpr uint8_t kNul = 0, kShiftTab = 1, kIns = 2, kDel = 3, kCtrlPrtSc = 4, kInvalid = 5,
                         kChar = 6, kAltA = 7, kAlt1 = 33, kAltMinus = 43, kAltEquals = 44, kHome = 45,
                         kEnd = 46, kPgUp = 47, kPgDn = 48, kUp = 49, kDown = 50, kLeft = 51,
                         kRight = 52, kCentre = 53, kCtrlHome = 54, kCtrlEnd = 55, kCtrlPgUp = 56,
                         kCtrlPgDn = 57, kCtrlLeft = 60, kCtrlRight = 61, kF1 = 62, kF11 = 72,
                         kShiftF1 = 74, kShiftF11 = 84, kCtrlF1 = 86, kCtrlF11 = 96, kAltF1 = 98,
                         kAltF11 = 108;
}  // namespace keycode

// The 256-entry kind table indexed by scan code.
const std::array<uint8_t, 256>& extkey_table();

// Classifies a BIOS keystroke.
Key classify_key(platform::BiosKey k);

// Waits for one keystroke and classifies it.
Key EXTKEY(Runtime& rt);

// "Press any key to continue..." at the cursor, then one key.
void PRESSANYKEY(Runtime& rt);

}  // namespace textbase
