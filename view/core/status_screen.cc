/*
 * Draws the status box with figures of the textbase, the run and the machine, and asks on row 1
 * for a new AND proximity. The box is painted from the back forwards: background, frame, title,
 * then one line per figure. Typed digits are gathered as text and converted only when the entry
 * ends, so a number that is too large can be refused as a whole.
 */
#include "view/core/status_screen.h"

#include <string>

#include "textbase/dates.h"
#include "textbase/format.h"
#include "textbase/keys.h"
#include "view/core/colors.h"
#include "view/core/screen.h"

namespace view {

namespace {

// The fill covers rows 6 to 22 and the frame adds its bottom edge on row 23. A line is a
// 15-character label and a 12-character value, columns 8 to 34, which stays clear of the right
// side at column 37.
constexpr int kBoxX = 6, kBoxY = 6, kBoxWidth = 32, kFillHeight = 17, kFrameHeight = 18;
constexpr int kLineX = 8;
constexpr int kValueWidth = 12;
constexpr size_t kMaxDigits = 255;
constexpr char kPlusMinus = static_cast<char>(241);

std::string right_aligned(std::string value) {
  // "1024" gets eight blanks in front; a value longer than 12 characters is written in full, not
  // cut.
  if (value.size() < static_cast<size_t>(kValueWidth)) value.insert(0, kValueWidth - value.size(), ' ');
  return value;
}

void status_line(Screen& s, int row, std::string_view label, const std::string& value) {
  s.con.gotoxy(kLineX, row);
  s.con.write(label);
  // The value may be the textbase's name: its bytes are shown as glyphs.
  s.con.write_glyphs(right_aligned(value));
}

int64_t records_of(textbase::Runtime& rt, platform::RecordFile& f) {
  uint64_t n = 0;
  textbase::check(rt, f.size_now(n), f);  // as the files stand now
  return static_cast<int64_t>(n);
}

std::string number(int64_t n) { return std::to_string(n); }

}  // namespace

// Eleven characters from the fourth on, which fit the value column. substr throws if the stamp has
// fewer than 3 characters.
std::string creation_date(uint32_t packed) { return textbase::FILESTAMP(packed).substr(3, 11); }

void STATUSSCREEN(ViewState& st) {
  Screen& s = st.screen;
  textbase::Runtime& rt = st.rt;
  platform::Console& c = s.con;
  c.textbackground(colour(STATUSBACK));
  FILLBOX(s, kBoxX, kBoxY, kBoxWidth, kFillHeight);
  c.textcolor(colour(FRAMECOLOR));
  DRAWFRAME(s, kBoxX, kBoxY, kBoxWidth, kFrameHeight);
  c.textcolor(colour(TITLECOLOR));
  c.gotoxy(kLineX, 7);
  c.write("*** QUOR System Status ***");
  c.textcolor(colour(STATUSTEXT));

  uint32_t stamp = 0;
  textbase::check(rt, st.textbase.qut.stamp(stamp), st.textbase.qut);
  uint64_t disk_total = 0, disk_free = 0;
  // Both figures show as -1 when the host cannot give them.
  int64_t total = -1, free = -1;
  if (rt.host.disk_figures(disk_total, disk_free) == platform::kOk) {
    total = static_cast<int64_t>(disk_total);
    free = static_cast<int64_t>(disk_free);
  }
  uint64_t memory = 0, largest = 0;
  rt.host.memory_figures(memory, largest);

  status_line(s, 8, "Release Level: ", std::string(kReleaseLevel));
  status_line(s, 9, "QUOR Text Set: ", st.textbase.names.base);
  status_line(s, 10, "Creation Date: ", creation_date(stamp));
  status_line(s, 11, "Set Documents: ", number(st.textbase.docs->count));
  status_line(s, 12, "  Index Terms: ", number(records_of(rt, st.textbase.qui)));
  status_line(s, 13, "Sys Citations: ", number(records_of(rt, st.textbase.qul)));
  status_line(s, 14, "Usr Citations: ", number(st.user_cits->count));
  status_line(s, 15, "Lines of Text: ", number(records_of(rt, st.textbase.qut)));
  status_line(s, 16, "#Pgs Displayd: ", number(st.pages_displayed));
  status_line(s, 17, "#Pgs Printed : ", number(st.pages_printed));
  status_line(s, 18, "Totl Disk Spc: ", number(total));
  status_line(s, 19, "Free Disk Spc: ", number(free));
  status_line(s, 20, "Available RAM: ", std::to_string(memory));
  status_line(s, 21, "Max Coreblock: ", std::to_string(largest));
  status_line(s, 22, "AND Proximity: ", std::string(1, kPlusMinus) + " " + std::to_string(st.and_proximity));

  // Later text would otherwise go on in the box's colours.
  c.textcolor(colour(PLAINCOLOR));
  c.textbackground(0);
}

std::optional<int32_t> read_int32(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int64_t v = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return std::nullopt;
    // v is at most 2147483647 before this step, so the result is at most 21474836479 and cannot
    // overflow 64 bits. "2147483648" passes the limit at its last digit and gives no value.
    v = v * 10 + (ch - '0');
    if (v > INT32_MAX) return std::nullopt;
  }
  return static_cast<int32_t>(v);
}

void PROXIMITYPROMPT(ViewState& st) {
  Screen& s = st.screen;
  platform::Console& c = s.con;
  c.gotoxy(1, 1);
  c.write("Current AND Proximity = " + std::to_string(st.and_proximity) + " --- New Setting ---> ");
  std::string digits;
  for (;;) {
    textbase::Key k = textbase::EXTKEY(st.rt);
    // Whatever is not a digit ends the entry, Backspace included, and the digits typed so far
    // count. With none typed the setting stays as it is.
    if (k.ch < '0' || k.ch > '9') break;
    // Further digits are read and dropped without ending the entry.
    if (digits.size() >= kMaxDigits) continue;
    digits.push_back(static_cast<char>(k.ch));
    // The echo stays on row 1: digits past its end are taken unseen.
    if (c.wherey() == 1) c.write(static_cast<char>(k.ch));
  }
  bool too_large = false;
  if (!digits.empty()) {
    std::optional<int32_t> v = read_int32(digits);
    if (v)
      st.and_proximity = textbase::low16(*v);
    else
      too_large = true;
  }
  // The echo may have left the cursor on another row, so it is brought back before the prompt is
  // cleared.
  c.gotoxy(1, 1);
  c.clreol();
  if (too_large) {
    // The old proximity is still in force here. SHOWERROR returns after a key with its text still
    // standing, hence the CLEARSTATUS.
    SHOWERROR(s, kProximityTooLarge);
    CLEARSTATUS(s);
  }
}

}  // namespace view
