/*
 * Turns a run-time error number into its message by a linear search of one constant table. The
 * table is fixed at compile time and lives for the whole run, so the span and the string views
 * handed out stay valid and nobody has to free them. Both functions read the same array, so a
 * changed entry shows in each.
 */
#include "errlookup/error_text.h"

#include <array>

namespace errlookup {

namespace {

// The size is written out and must change with the entries. One initializer too many does not
// compile, but one too few compiles and leaves an entry of number 0 with an empty message, which
// ERRORTEXT(0) would then return.
constexpr std::array<ErrorEntry, 45> kErrorTable = {{
    {1, "Invalid function number"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {6, "Invalid file handle"},
    {12, "Invalid file access code"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {150, "Disk is write-protected"},
    {151, "Unknown unit"},
    {152, "Drive not ready"},
    {153, "Unknown command"},
    {154, "CRC error in data"},
    {155, "Bad drive request structure length"},
    {156, "Disk seek error"},
    {157, "Unknown media type"},
    {158, "Sector not found"},
    {159, "Printer out of paper"},
    {160, "Device write fault"},
    {161, "Device read fault"},
    {162, "Hardware failure"},
    {200, "Division by zero"},
    {201, "Range check error"},
    {202, "Stack overflow error"},
    {203, "Heap overflow error"},
    {204, "Invalid pointer operation"},
    {205, "Floating point overflow"},
    {206, "Floating point underflow"},
    {207, "Invalid floating point operation"},
    {208, "Overlay manager not installed"},
    {209, "Overlay file read error"},
    {210, "Object not initialized"},
    {211, "Call to abstract method"},
    {212, "Stream registration error"},
    {213, "Collection index out of range"},
    {214, "Collection overflow error"},
}};

}  // namespace

std::span<const ErrorEntry> error_table() { return kErrorTable; }

std::string_view ERRORTEXT(int16_t n) {
  // Entry numbers are 0..255, so comparing in int keeps negative n and
  // n > 255 from ever matching (no truncation to 8 bits).
  for (const ErrorEntry& entry : kErrorTable) {
    if (int{entry.number} == int{n}) return entry.message;
  }
  // Gaps between the groups, such as 7 or 99, end here as well as 0.
  return kInvalidErrorText;
}

}  // namespace errlookup
