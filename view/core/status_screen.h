// Commands S and P: the status box with the textbase's figures, the run's
// counters and the machine's disk and memory figures, and the prompt that
// sets the AND proximity (ViewState::and_proximity, read by the Boolean
// query).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "view/core/view_state.h"

namespace view {

// Draws the status box: frame at column 6, row 6, 32 wide; one line per row
// from row 7 to row 22, each a 15-character label and a value right-aligned
// in 12 characters (a longer value is written whole). The record counts are
// the sizes of the open files at this moment (a size that cannot be read is
// the run-time error stop); the disk figures are -1 when the host cannot
// tell. The box stays until something overwrites it.
void STATUSSCREEN(ViewState& st);

// The creation date of the status box from a packed DOS date and time:
// year, month abbreviation and day, such as "1993 MAR 07".
std::string creation_date(uint32_t packed);

// Reads a new AND proximity on row 1: digits are taken (and echoed while
// they fit on the row) up to the first other key, which is not used
// further. An empty input keeps the proximity; a number is taken as 16
// bits (70000 gives 4464). A number too large for 32 bits keeps the
// proximity and says so on row 25 (kProximityTooLarge), waiting for a key.
void PROXIMITYPROMPT(ViewState& st);

inline constexpr std::string_view kProximityTooLarge = "Number too large: AND Proximity unchanged.";

// The value of a typed digit string as a 32-bit signed decimal number, or
// nothing when it is empty or too large (above 2147483647).
std::optional<int32_t> read_int32(std::string_view digits);

}  // namespace view
