// The PC keyboard's scan codes by name: the second byte the BIOS keyboard
// service gives for an extended key (after character 0), and the scan code
// it gives beside some ordinary characters. The key decoder produces them,
// the keystroke table (textbase/keys.h) classifies them, and tests press
// them. Also the control characters the viewer's key loops read, by name.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

namespace scan {

inline constexpr uint8_t kNone = 0;  // an ordinary character without a scan code
inline constexpr uint8_t kEsc = 1;
inline constexpr uint8_t kNul = 3;  // Ctrl-2: character 0 of its own
inline constexpr uint8_t kBackspace = 14;  // also Alt-Backspace
inline constexpr uint8_t kTab = 15;        // with character 0: Shift-Tab
inline constexpr uint8_t kShiftTab = 15;
inline constexpr uint8_t kEnter = 28;  // also Alt-Enter

// The keys of the letters, in keyboard rows; with character 0 they are
// Alt and the letter.
inline constexpr uint8_t kQ = 16, kW = 17, kE = 18, kR = 19, kT = 20, kY = 21, kU = 22, kI = 23, kO = 24,
                         kP = 25, kA = 30, kS = 31, kD = 32, kF = 33, kG = 34, kH = 35, kJ = 36, kK = 37,
                         kL = 38, kZ = 44, kX = 45, kC = 46, kV = 47, kB = 48, kN = 49, kM = 50;
// Alt-A to Alt-Z in alphabet order: the one table of the Alt letters.
inline constexpr std::array<uint8_t, 26> kAltLetter = {kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM,
                                                       kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX, kY, kZ};
// Alt with a punctuation key.
inline constexpr uint8_t kAltLeftBracket = 26, kAltRightBracket = 27, kAltSemicolon = 39, kAltQuote = 40,
                         kAltBackquote = 41, kAltBackslash = 43, kAltComma = 51, kAltPeriod = 52,
                         kAltSlash = 53;

// F1 to F10 are consecutive from each of these; F11 and F12 from the
// second group.
inline constexpr uint8_t kF1 = 59, kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;
inline constexpr uint8_t kF11 = 133, kShiftF11 = 135, kCtrlF11 = 137, kAltF11 = 139;

// The editing keys, plain (Shift gives the same), with Ctrl, with Alt.
inline constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kCentre = 76, kRight = 77, kEnd = 79,
                         kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr uint8_t kCtrlPrtSc = 114, kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117,
                         kCtrlPgDn = 118, kCtrlHome = 119, kCtrlPgUp = 132, kCtrlUp = 141,
                         kCtrlCentre = 143, kCtrlDown = 145, kCtrlIns = 146, kCtrlDel = 147;
inline constexpr uint8_t kAltHome = 151, kAltUp = 152, kAltPgUp = 153, kAltLeft = 155, kAltRight = 157,
                         kAltEnd = 159, kAltDown = 160, kAltPgDn = 161, kAltIns = 162, kAltDel = 163,
                         kAltTab = 165;

// Alt-1 to Alt-9 are consecutive from kAlt1; then Alt-0, Alt-- and Alt-=.
inline constexpr uint8_t kAlt1 = 120, kAlt0 = 129, kAltMinus = 130, kAltEquals = 131;

}  // namespace scan

// The control characters of the keys the programs read as characters.
namespace keychar {

inline constexpr uint8_t kCtrlC = 3, kCtrlE = 5, kCtrlG = 7, kBackspace = 8, kTab = 9, kLineFeed = 10,
                         kEnter = 13, kCtrlR = 18, kCtrlS = 19, kCtrlT = 20, kCtrlU = 21, kCtrlW = 23, kCtrlX = 24,
                         kEsc = 27, kDelete = 127;

}  // namespace keychar

}  // namespace platform
