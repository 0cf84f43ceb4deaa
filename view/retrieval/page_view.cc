#include "view/retrieval/page_view.h"

#include "query/document_paths.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/scan_codes.h"
#include "query/document_paths.h"
#include "query/index_reader.h"
#include "textbase/doctable.h"
#include "textbase/format.h"
#include "view/core/colors.h"
#include "view/core/screen.h"
#include "view/core/status_screen.h"
#include "view/core/user_citations.h"
#include "view/retrieval/citation_report.h"
#include "view/retrieval/page_drawing.h"
#include "view/retrieval/tagging.h"

namespace view {

namespace {

namespace kc = textbase::keycode;

using namespace platform::keychar;
// Digits past the 18th are neither echoed nor stored, so the screen and the buffer agree.
constexpr size_t kMaxDigits = 18;

uint8_t upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

// Expects an upper-case character; the callers pass the key through upper() first.
bool is_end_choice(uint8_t ch) { return ch == kEsc || ch == 'E' || ch == 'Q' || ch == 'X'; }

uint8_t blinking(ColourRole role) { return static_cast<uint8_t>(colour(role) + platform::kBlink); }

std::string num(int64_t v) { return std::to_string(v); }

// The 12-character name field of document d; 12 spaces for a number that
// names no document of the table.
std::string_view name_field(const textbase::DOCTABLE& docs, uint16_t d) {
  if (d < 1 || d > docs.count) return "            ";
  return docs.name_view(d);
}

void clear_prompt_row(platform::Console& c) {
  c.gotoxy(1, kPromptRow);
  c.textcolor(colour(PLAINCOLOR));
  c.clreol();
}

// ---- Number input.

// Keys into a digit buffer until Enter or space. With `kind`, a sign typed
// before the first digit sets it.
std::string read_digits(ViewState& st, Displacement* kind) {
  platform::Console& c = st.screen.con;
  std::string digits;
  for (;;) {
    textbase::Key k = textbase::EXTKEY(st.rt);
    if (k.code != kc::kChar) continue;
    const uint8_t ch = k.ch;
    if (ch >= '0' && ch <= '9') {
      if (digits.size() < kMaxDigits) {
        c.write(static_cast<char>(ch));
        digits.push_back(static_cast<char>(ch));
      }
    } else if (ch == kBackspace || ch == kDelete) {
      if (!digits.empty()) {
        digits.pop_back();
        // Steps left, blanks the digit and steps left again. A typed sign is not in `digits`, so
        // it cannot be erased this way.
        c.write("\b \b");
      }
    } else if (ch == kEnter || ch == ' ') {
      break;
    } else if (kind != nullptr && digits.empty() && (ch == '+' || ch == '-')) {
      c.write(static_cast<char>(ch));
      *kind = ch == '+' ? Displacement::kPlus : Displacement::kMinus;
    }
  }
  // Enter alone reads as 0, which JUMPCITATION takes as the end of the viewer and JUMPLINE,
  // without a sign, as out of range.
  if (digits.empty()) digits = "0";
  return digits;
}

// The warning of a failed conversion, on the line below the cursor; the
// cursor goes back behind the digits.
void conversion_warning(platform::Console& c, std::string_view warning) {
  const int x = c.wherex(), y = c.wherey();
  c.gotoxy(1, std::min(y + 1, platform::kScreenRows));
  c.write(warning);
  c.gotoxy(x, y);
}

// Turns typed digits into a 16-bit number. A failed conversion shows the warning and gives 0; a
// larger value keeps its low 16 bits, so 65540 gives 4.
uint16_t converted(ViewState& st, const std::string& digits, std::string_view warning) {
  std::optional<int32_t> v = read_int32(digits);
  if (!v) {
    conversion_warning(st.screen.con, warning);
    return 0;
  }
  return textbase::low16(*v);
}

// ---- The screen rows of the viewer.

void draw_term_row(ViewState& st) {
  platform::Console& c = st.screen.con;
  c.gotoxy(1, 1);
  c.textcolor(colour(SCREENCOLOR));
  c.clreol();
  c.write("Term: ");
  // Written as glyphs so that a control byte in the term shows as a character and does not move
  // the cursor.
  c.write_glyphs(textbase::term_text(st.labels.at[1]));
}

void draw_ruler_row(ViewState& st) {
  platform::Console& c = st.screen.con;
  c.gotoxy(1, kRulerRow);
  c.clreol();
  c.textcolor(colour(RULERCOLOR));
  c.write_glyphs(viewer_ruler());
}

// Writes in the colour the caller has set. With no user citations it writes nothing, so an old
// field must be blanked beforehand.
void write_user_count(ViewState& st) {
  platform::Console& c = st.screen.con;
  if (st.user_cits->count == 0) return;
  c.gotoxy(kUserCountColumn, kStatusRow);
  c.write("T=" + num(st.user_cits->count));
}

void draw_status_row(ViewState& st, const PageViewRun& run) {
  platform::Console& c = st.screen.con;
  const textbase::DOCTABLE& docs = *st.textbase.docs;
  c.gotoxy(1, kStatusRow);
  c.clreol();
  c.textcolor(colour(VIEWSTATUS));
  write_user_count(st);
  const textbase::DOCLINE shown = run.offset == 0 ? run.citation : run.top_line;
  const char mark = run.offset == 0 ? kDiamond : run.offset > 0 ? kDownTriangle : kUpTriangle;
  c.gotoxy(1, kStatusRow);
  c.write(kStatusNameText);
  std::string name(name_field(docs, shown.doc));
  if (query::has_paths(st.textbase) && shown.doc >= 1 && shown.doc <= docs.count) {
    // The path, as much of its end as the row has room for beside the
    // other fields in their shortest form (at least the 12 of a name).
    const StatusFields shortest = status_fields(platform::kScreenColumns, shown, run.number, run.count);
    const int room = kUserCountColumn - 2 - static_cast<int>(kStatusNameText.size() + shortest.before_mark.size() + 1 +
                                                             shortest.after_mark.size());
    const std::string path = query::document_path(st.textbase, shown.doc);
    name = query::name_in_field(path, std::min(path.size(), static_cast<size_t>(std::max(room, 12))));
  }
  c.write_glyphs(name);
  const int name_end = static_cast<int>(kStatusNameText.size() + name.size());
  const StatusFields fields = status_fields(name_end, shown, run.number, run.count);
  c.write(fields.before_mark);
  c.write_glyphs(std::string_view(&mark, 1));
  c.write(fields.after_mark);
  if (run.offset != 0) {
    std::string field = (run.offset > 0 ? "L+" : "L") + num(run.offset);
    // An offset of a million lines or more would run past column 80: it is
    // moved left so that it ends there.
    const int x = std::min<int>(kOffsetColumn, platform::kScreenColumns + 1 - static_cast<int>(field.size()));
    c.gotoxy(x, kStatusRow);
    c.textcolor(colour(OFFSETCOLOR));
    c.write(field);
    c.textcolor(colour(PLAINCOLOR));
  }
}

}  // namespace

StatusFields status_fields(int name_end, const textbase::DOCLINE& shown, uint32_t number, uint32_t count) {
  const std::string doc_line = " Doc #" + num(shown.doc) + " Line #" + num(shown.line);
  const std::string cit = "Cit #" + num(number);
  StatusFields f{doc_line + "  ", cit + " of " + num(count)};
  // The last column the fields may take with one column clear before "T=".
  constexpr int kLastColumn = kUserCountColumn - 2;
  auto end = [&] { return name_end + static_cast<int>(f.before_mark.size() + 1 + f.after_mark.size()); };
  if (end() <= kLastColumn) return f;
  f.before_mark = doc_line + " ";
  if (end() <= kLastColumn) return f;
  f.after_mark = cit + "/" + num(count);
  if (end() <= kLastColumn) return f;
  // A term of a million citations and more, with the large limits.
  f.after_mark = "#" + num(number) + "/" + num(count);
  return f;
}

namespace {

// After a stay key: the "T=" field follows the user citation count.
void refresh_user_count(ViewState& st) {
  platform::Console& c = st.screen.con;
  c.gotoxy(kUserCountColumn, kStatusRow);
  c.textcolor(colour(VIEWSTATUS));
  // "T=" and up to 4 digits with the DOS list; a list of the large limits
  // may have had 5 ("T=65535").
  c.write(st.user_cits->capacity() > static_cast<uint32_t>(query::kMaxCitations) ? "       " : "      ");
  // The old field is blank by now. That matters because a count of 0 writes nothing and a shorter
  // number would leave old digits behind it.
  write_user_count(st);
  c.textcolor(colour(PLAINCOLOR));
}

// ---- The page.

int32_t text_records(ViewState& st) {
  uint64_t n = 0;
  textbase::check(st.rt, st.textbase.qut.size(n), st.textbase.qut);
  // Record numbers are held as int32_t, so a larger file is treated as having INT32_MAX records.
  return static_cast<int32_t>(std::min<uint64_t>(n, INT32_MAX));
}

// Where the first page of the current citation starts.
void start_citation(ViewState& st, PageViewRun& run) {
  // run.number must be within 1..count here, which PAGEVIEW's loop condition ensures.
  run.citation = run.list.at[run.number];
  run.has_text = run.records > 0 && names_text_line(*st.textbase.docs, run.citation);
  // Makes the next show_page store its corrected top as the page that Home returns to.
  run.citation_page_set = false;
  run.offset = 0;
  // The positions below then keep their earlier values, so they must not be used while has_text is
  // false.
  if (!run.has_text) return;
  const textbase::DOCTABLE& docs = *st.textbase.docs;
  // Line addresses count from 1 and file records from 0: address 101 is record 100.
  run.cited = textbase::ADDROF(docs, run.citation) - 1;
  const int32_t first = textbase::ADDROF(docs, textbase::DOCLINE{run.citation.doc, 1});
  // The five extra lines taken off in follow mode are added back by JUMPLINE, so the two places
  // must change together.
  run.doc_start = first - (run.follow ? 6 : 1);
  // Follow mode puts five lines of context above the cited one: record 100 gives top 95 and shows
  // on row 6. Near the start of the text the result can be negative.
  run.start_top = run.follow ? run.cited - 5 : run.cited;
  run.top = run.start_top;
}

// Positions <base>.QUT at record `top` and reads the page with one block
// read; rows past the text's end are blank. The page's top stays where it
// is: the keys move it from there.
void read_page(ViewState& st, PageViewRun& run) {
  const textbase::DOCTABLE& docs = *st.textbase.docs;
  const size_t want = static_cast<size_t>(std::clamp<int32_t>(run.records - run.top, 0, kPageRows));
  std::array<uint8_t, kPageRows * textbase::kLineRecSize> bytes;
  size_t done = 0;
  textbase::check(st.rt, st.textbase.qut.seek(static_cast<uint64_t>(run.top)), st.textbase.qut);
  textbase::check(st.rt, st.textbase.qut.read_block(bytes.data(), want, done), st.textbase.qut);
  if (done != want) textbase::damaged_file_stop(st.rt, st.textbase.qut.name());
  run.page.cited_row = 0;
  for (int r = 1; r <= kPageRows; ++r) {
    if (static_cast<size_t>(r) > done) {
      run.page.clear_row(r);
      continue;
    }
    const textbase::QUORADDR a = run.top + r;  // the row's line address
    textbase::LINEREC rec = textbase::decode_linerec(bytes.data() + (r - 1) * textbase::kLineRecSize);
    run.page.set_row(r, rec, textbase::DOCLINEOF(st.rt, docs, a));
    if (a - 1 == run.cited) run.page.cited_row = r;
  }
}

// Takes away the end-of-text marker of an earlier page, where it still
// stands.
void clear_end_marker(platform::Console& c, PageViewRun& run) {
  if (run.end_y == 0) return;
  const int width = static_cast<int>(kEndOfText.size());
  const int room = platform::kScreenColumns - run.end_x + 1;
  const int n = std::min(width, room);
  // Drawing the new page may have overwritten the marker, and blanking it then would erase page
  // text.
  if (c.text_at(run.end_x, run.end_y, n) == kEndOfText.substr(0, static_cast<size_t>(n))) {
    const int x = c.wherex(), y = c.wherey();
    c.gotoxy(run.end_x, run.end_y);
    c.textcolor(colour(PLAINCOLOR));
    c.write(std::string(static_cast<size_t>(n), ' '));
    c.gotoxy(x, y);
  }
  run.end_x = run.end_y = 0;
}

// One page: corrected to lie within the text, the status row, one block
// read, the drawing, and the end-of-text marker.
void show_page(ViewState& st, PageViewRun& run) {
  platform::Console& c = st.screen.con;
  const textbase::DOCTABLE& docs = *st.textbase.docs;
  if (run.top < 0) run.top = 0;
  // With 100 records a top of 81 or more becomes 80, so the last page is a full one.
  if (run.top + kPageRows - 1 >= run.records) run.top = run.records - kPageRows;
  // A text of fewer than 20 lines: the page starts at its first line.
  if (run.top < 0) run.top = 0;
  // Measured from the uncorrected start: a cited record 2 in follow mode has start_top -3, so its
  // first page, at top 0, has offset 3.
  run.offset = run.top - run.start_top;
  if (!run.citation_page_set) {
    run.citation_page = run.top;
    run.citation_page_set = true;
  }
  const textbase::QUORADDR first = run.top + 1;
  // Must follow the correction of run.top, because the status row and the tag, note and write keys
  // take this line as the page's position.
  run.top_line = textbase::DOCLINE{textbase::DOCNUMOF(st.rt, docs, first), textbase::DOCLINEOF(st.rt, docs, first)};
  draw_status_row(st, run);
  read_page(st, run);
  if (run.follow)
    SHOWFOLLOW(st, run.page, run.image);
  else
    SHOWPLAIN(st, run.page, run.image);
  // The end marker goes on the line after the page, so this position must survive the clearing of
  // the prompt row.
  const int after_x = c.wherex(), after_y = c.wherey();
  if (run.help_shown) {
    clear_prompt_row(c);
    run.help_shown = false;
    c.gotoxy(after_x, after_y);
  }
  // Must come before a new marker is written, since it uses and then resets the stored position of
  // the old one.
  clear_end_marker(c, run);
  if (run.top + kPageRows >= run.records) {
    c.textcolor(colour(TITLECOLOR));
    c.writeln();
    run.end_x = c.wherex();
    run.end_y = c.wherey();
    c.write(kEndOfText);
    c.textcolor(colour(PLAINCOLOR));
  }
}

// A citation that names no line of the text.
void show_no_text(ViewState& st, PageViewRun& run) {
  platform::Console& c = st.screen.con;
  draw_status_row(st, run);
  // Emptied so that the buffers do not go on holding the page of an earlier citation.
  run.page = PageBuffer();
  run.image.clear();
  clear_end_marker(c, run);
  c.textcolor(colour(PLAINCOLOR));
  for (int y = kFirstTextRow; y < kFirstTextRow + kPageRows; ++y) {
    c.gotoxy(1, y);
    c.clreol();
  }
  if (run.help_shown) {
    clear_prompt_row(c);
    run.help_shown = false;
  }
  c.gotoxy(1, kFirstTextRow);
  c.textcolor(colour(TITLECOLOR));
  c.write(run.citation.doc == 0 ? kNoTextBlank : kNoTextOutside);
  c.textcolor(colour(PLAINCOLOR));
}

// ---- The keys.

void do_stay_key(ViewState& st, PageViewRun& run, ViewerKey k) {
  const textbase::Term& label = st.labels.at[1];
  if (!run.has_text && k != ViewerKey::kHelp && k != ViewerKey::kUntagAll) return;
  switch (k) {
    case ViewerKey::kHelp:
      PAGINGHELP(st);
      run.help_shown = true;
      break;
    case ViewerKey::kMark:
      MARKMODE(st, label, run.top_line, run.page);
      break;
    case ViewerKey::kAnnotate:
      ANNOTATE(st, label, run.top_line);
      break;
    case ViewerKey::kScreenWrite:
      SHOWSTATUS(st.screen, kWritingScreen);
      SCREENWRITE(st, label, run.top_line, run.page);
      CLEARSTATUS(st.screen);
      break;
    case ViewerKey::kTag:
      ADDUSERCIT(st, run.top_line);
      break;
    case ViewerKey::kUntag:
      DROPUSERCIT(st, run.top_line);
      break;
    case ViewerKey::kUntagAll:
      CLEARUSERCITS(st);
      break;
    case ViewerKey::kReport: {
      query::IndexFiles index = st.textbase.index();
      // The TERMREC last read from <base>.QUI is the one before the file's
      // position.
      const int32_t termrec_number = static_cast<int32_t>(st.textbase.qui.position());
      const int32_t termrec_count = st.textbase.qui.is_open() ? query::term_count(st.rt, index) : 0;
      ReportView view{run.page, run.image, label, run.citation, run.offset, run.number};
      ReportSources from{run.count, *st.textbase.docs, termrec_number, termrec_count,
                         query::document_path(st.textbase, run.citation.doc)};
      const platform::PrintResult printed = CITREPORT(st.rt, view, from, st.pages_printed, report_screen(st));
      if (!printed.delivered) {
        // Row 25 says what went wrong until a key, then it is cleared again.
        SHOWERROR(st.screen, printer_failure_message(printed));
        CLEARSTATUS(st.screen);
      }
      break;
    }
    default:
      break;
  }
}

// Reads keys, acting on the stay keys, until a page, citation or
// leave key.
ViewerKey key_loop(ViewState& st, PageViewRun& run) {
  for (;;) {
    const ViewerKey k = viewer_key(textbase::EXTKEY(st.rt));
    if (k == ViewerKey::kNone) continue;
    if (is_stay_key(k)) {
      // The field is rewritten only if the count differs after the key, whichever routine changed
      // it.
      const uint16_t before = st.user_cits->count;
      do_stay_key(st, run, k);
      if (st.user_cits->count != before) refresh_user_count(st);
      continue;
    }
    // Without text there is no page to move.
    if (!run.has_text && is_page_key(k)) continue;
    return k;
  }
}

// A page key moves the page's top line; show_page brings it back within
// the text.
void apply_page_key(ViewState& st, PageViewRun& run, ViewerKey k) {
  switch (k) {
    case ViewerKey::kNextPage:
      // No limit is applied here: top 75 of 100 records becomes 95, and show_page brings it to 80.
      run.top += kPageRows;
      break;
    case ViewerKey::kPrevPage:
      run.top -= kPageRows;
      break;
    case ViewerKey::kLineDown:
      run.top += 1;
      break;
    case ViewerKey::kLineUp:
      run.top -= 1;
      break;
    case ViewerKey::kHome:
      // The first page as corrected, not start_top, which may lie outside the text.
      run.top = run.citation_page;
      break;
    case ViewerKey::kJumpLine:
      JUMPLINE(st, run);
      break;
    default:
      break;
  }
}

// A citation key sets the citation number; one outside 1..count leaves.
void apply_citation_key(ViewState& st, PageViewRun& run, ViewerKey k) {
  // Wider than the citation number, so count + 1 cannot wrap before the range test.
  int64_t n = run.number;
  switch (k) {
    case ViewerKey::kJumpCit:
      JUMPCITATION(st, run);
      // JUMPCITATION sets run.number itself, so the assignment at the end is skipped.
      return;
    case ViewerKey::kPrevCit:
      // From citation 1 this gives 0 and so leaves the viewer, as the next-citation key does from
      // the last one.
      n -= 1;
      break;
    case ViewerKey::kNextCit:
      n += 1;
      break;
    case ViewerKey::kFirstCit:
      n = 1;
      break;
    case ViewerKey::kLastCit:
      n = run.count;
      break;
    default:
      return;
  }
  // Outside 1..count the viewer ends; 0 stands for every such number.
  run.number = (n >= 1 && n <= run.count) ? static_cast<uint32_t>(n) : 0;
}

}  // namespace

// Builds the 80-column ruler by overwriting a plain line. For tens = 1, "010" fills columns 4 to 6
// and a cross stands in column 10; for tens = 8, "080" fills columns 74 to 76 and column 80 keeps
// its R.
std::string viewer_ruler() {
  std::string r(static_cast<size_t>(kPageWidth), static_cast<char>(196));
  r.front() = 'L';
  r.back() = 'R';
  for (int tens = 1; tens <= 8; ++tens) {
    const std::string digits = "0" + num(tens * 10);
    r.replace(static_cast<size_t>(10 * tens - 7), 3, digits);
    if (tens < 8) r[static_cast<size_t>(10 * tens - 1)] = static_cast<char>(197);
  }
  return r;
}

// Maps a key to its action: extended keys by code, the others by character, with letters in either
// case. An unlisted key gives kNone, which key_loop skips.
ViewerKey viewer_key(textbase::Key key) {
  if (key.code != kc::kChar) {
    switch (key.code) {
      case kc::kPgDn: return ViewerKey::kNextPage;
      case kc::kPgUp: return ViewerKey::kPrevPage;
      case kc::kDown: return ViewerKey::kLineDown;
      case kc::kUp: return ViewerKey::kLineUp;
      case kc::kHome: return ViewerKey::kHome;
      case kc::kRight:
      case kc::kCtrlPgDn: return ViewerKey::kNextCit;
      case kc::kLeft:
      case kc::kShiftTab:
      case kc::kCtrlPgUp: return ViewerKey::kPrevCit;
      case kc::kCtrlHome: return ViewerKey::kFirstCit;
      case kc::kCtrlEnd: return ViewerKey::kLastCit;
      default: return ViewerKey::kNone;
    }
  }
  switch (upper(key.ch)) {
    case kCtrlC: return ViewerKey::kNextPage;
    case kCtrlR: return ViewerKey::kPrevPage;
    case kCtrlX: return ViewerKey::kLineDown;
    case kCtrlE: return ViewerKey::kLineUp;
    case 'L': return ViewerKey::kJumpLine;
    case '+':
    case ' ':
    case kEnter:
    case kTab: return ViewerKey::kNextCit;
    case '-':
    case kBackspace: return ViewerKey::kPrevCit;
    case '#': return ViewerKey::kJumpCit;
    case kEsc:
    case 'E':
    case 'Q':
    case 'X': return ViewerKey::kLeave;
    case '?':
    case 'H': return ViewerKey::kHelp;
    case 'M': return ViewerKey::kMark;
    case 'N': return ViewerKey::kAnnotate;
    case kCtrlW: return ViewerKey::kScreenWrite;
    case 'T': return ViewerKey::kTag;
    case 'U': return ViewerKey::kUntag;
    case kCtrlU: return ViewerKey::kUntagAll;
    case '%': return ViewerKey::kReport;
    default: return ViewerKey::kNone;
  }
}

// These three tests rest on the order of the ViewerKey enumerators, so a new action must be placed
// inside its own group. kLeave must stay below kHelp, or key_loop would treat it as a stay key and
// not return it.
bool is_page_key(ViewerKey k) { return k >= ViewerKey::kNextPage && k <= ViewerKey::kJumpLine; }
bool is_citation_key(ViewerKey k) { return k >= ViewerKey::kNextCit && k <= ViewerKey::kJumpCit; }
bool is_stay_key(ViewerKey k) { return k >= ViewerKey::kHelp; }

void GETWORD(ViewState& st, uint16_t& v) {
  v = converted(st, read_digits(st, nullptr), kGetWordWarning);
}

void GETDELTAWORD(ViewState& st, uint16_t& v, Displacement& kind) {
  // read_digits writes `kind` only when a sign is typed, so it must start as absolute.
  kind = Displacement::kAbsolute;
  v = converted(st, read_digits(st, &kind), kGetDeltaWordWarning);
}

// Draws the help over the page and returns without waiting for a key. The next page drawing covers
// it, and help_shown, set by the caller, makes that drawing clear the prompt row too.
void PAGINGHELP(ViewState& st) {
  Screen& s = st.screen;
  platform::Console& c = s.con;
  static constexpr std::string_view kLines[] = {
      " # - jump to user citation #",
      " L - jump to document Line #",
      " M - Mark text for write mode",
      "     B - Begin text block",
      "     E - End text block",
      "     T - line Tag",
      "    ^T - screen Tag",
      "     U - line Untag",
      "    ^U - screen Untag",
      "     W - Write tagged lines",
      "    ^W - Write entire screen",
      "    ^U - screen Untag",
      " N - automated aNnotation write",
      " T - Tag citation for review",
      " U - Untag citation from review",
      "^U - Untag all citations (clear)",
      "^W - screen Write",
  };
  c.textbackground(colour(HELPBACK));
  FILLBOX(s, 20, 4, 40, 21);
  c.textcolor(colour(FRAMECOLOR));
  DRAWFRAME(s, 20, 4, 40, 21);
  c.gotoxy(22, 5);
  c.textcolor(colour(TITLECOLOR));
  c.write(std::string("  **** QUOR Level ") + std::string(kReleaseLevel) + " Paging ****");
  c.textcolor(colour(HELPTEXT));
  int y = 7;
  for (std::string_view line : kLines) {
    c.gotoxy(22, y++);
    c.write(line);
  }
  c.textcolor(colour(PLAINCOLOR));
  // The page drawing sets only the text colour, so the help's background would otherwise stay in
  // use.
  c.textbackground(platform::pc_colour::kBlack);
}

namespace {

// The number typed at "Citation #": as GETWORD while the list's numbers fit
// in 16 bits (so 65537 gives 1, as ever); a larger list, a Boolean result
// with the large limits, takes the number whole.
uint32_t read_citation_number(ViewState& st, uint32_t count) {
  if (count <= static_cast<uint32_t>(query::kFormatMaxCitations)) {
    uint16_t v = 0;
    GETWORD(st, v);
    return v;
  }
  std::optional<int32_t> v = read_int32(read_digits(st, nullptr));
  if (!v) {
    conversion_warning(st.screen.con, kGetWordWarning);
    return 0;
  }
  // read_digits returns digits only, so the value is not negative and the cast keeps it.
  return static_cast<uint32_t>(*v);
}

}  // namespace

// Asks until the number is within 0..count. With 12 citations, 15 brings the warning and 7 is
// taken. A 0 passes at once and makes PAGEVIEW end, as does Esc, E, Q or X after the warning.
void JUMPCITATION(ViewState& st, PageViewRun& run) {
  platform::Console& c = st.screen.con;
  uint32_t n = 0;
  for (;;) {
    c.gotoxy(1, kPromptRow);
    c.textcolor(colour(VIEWSTATUS));
    c.clreol();
    c.write("Citation #");
    n = read_citation_number(st, run.count);
    if (n <= run.count) break;
    c.textcolor(blinking(TITLECOLOR));
    c.write(" <<< Max cit# = " + num(run.count) + "; re-enter (or E to end) ");
    if (is_end_choice(upper(textbase::EXTKEY(st.rt).ch))) {
      n = 0;
      break;
    }
  }
  clear_prompt_row(c);
  run.number = n;
}

void JUMPLINE(ViewState& st, PageViewRun& run) {
  platform::Console& c = st.screen.con;
  const textbase::DOCTABLE& docs = *st.textbase.docs;
  // The document of the line after the page gives the maximum.
  const textbase::QUORADDR after = run.top + kPageRows + 1;
  // With 100 records and top 80 the next address is 101, past the text, so the last document is
  // used.
  const uint16_t d = after > run.records ? static_cast<uint16_t>(docs.count) : textbase::DOCNUMOF(st.rt, docs, after);
  const uint16_t m = docs[d].line_count;
  uint16_t n = 0;
  Displacement kind = Displacement::kAbsolute;
  for (;;) {
    c.gotoxy(1, kPromptRow);
    c.textcolor(colour(VIEWSTATUS));
    c.clreol();
    c.write("Document Line #");
    GETDELTAWORD(st, n, kind);
    if (kind != Displacement::kAbsolute) {
      // A displacement is not compared with m; show_page corrects a top that goes too far.
      if (n > 0) break;
      continue;  // +0 and -0 ask again
    }
    if (n >= 1 && n <= m) break;
    c.textcolor(blinking(TITLECOLOR));
    c.write(" <<< Max line# = " + num(m) + "; re-enter (or E to end) ");
    if (is_end_choice(upper(textbase::EXTKEY(st.rt).ch))) {
      n = 0;
      break;
    }
  }
  clear_prompt_row(c);
  if (n == 0) return;  // the same page again
  switch (kind) {
    case Displacement::kAbsolute:
      run.top = run.doc_start + n - 1 + (run.follow ? 5 : 0);
      break;
    case Displacement::kPlus:
      run.top += n;
      break;
    case Displacement::kMinus:
      run.top -= n;
      break;
    default:
      // GETDELTAWORD sets one of the three kinds above, so this is reached only if a new
      // Displacement value is added without its case.
      textbase::ERRORSTOP(st.rt, kBadDisplacement);
  }
}

// Shows the citations one at a time: the outer loop runs once per citation, the inner one once per
// page. The count is cut to what the list has room for, and a count of 0 returns before the screen
// is touched.
void PAGEVIEW(ViewState& st, CitationList& list, uint32_t count, bool follow) {
  count = std::min(count, list.room());
  if (count == 0) return;
  FULLWINDOW(st.screen);
  PageViewRun run(list, count, follow);
  run.records = text_records(st);
  run.number = 1;
  run.stay = true;
  while (run.number >= 1 && run.number <= run.count && run.stay) {
    start_citation(st, run);
    draw_term_row(st);
    draw_ruler_row(st);
    ViewerKey k;
    for (;;) {
      if (run.has_text)
        show_page(st, run);
      else
        show_no_text(st, run);
      // Gives no page key while has_text is false, so apply_page_key can rely on the positions
      // start_citation set.
      k = key_loop(st, run);
      if (k == ViewerKey::kLeave) run.stay = false;
      if (is_page_key(k)) apply_page_key(st, run, k);
      if (!is_page_key(k) || !run.stay) break;
    }
    // Runs after the inner loop, so even a jump to the number already shown starts that citation
    // afresh.
    if (is_citation_key(k)) apply_citation_key(st, run, k);
  }
}

}  // namespace view
