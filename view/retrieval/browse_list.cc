#include "view/retrieval/browse_list.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/scan_codes.h"
#include "query/index_reader.h"
#include "query/term_lookup.h"
#include "textbase/strings.h"
#include "view/core/colors.h"
#include "view/core/screen.h"
#include "view/core/view_state.h"

namespace view {

using textbase::Key;
using textbase::Term;
namespace keycode = textbase::keycode;

namespace {

constexpr int kListRows = 20;
constexpr int kFieldColumn = 7;  // the field of the entry line, on row 1
constexpr int kTermLength = 16;

// Line characters of code page 437.
constexpr char kTeeRight = static_cast<char>(199), kTeeLeft = static_cast<char>(182),
               kTeeDown = static_cast<char>(209), kTeeUp = static_cast<char>(207),
               kCross = static_cast<char>(197), kThinHorizontal = static_cast<char>(196),
               kThinVertical = static_cast<char>(179);

using namespace platform::keychar;

const Term kNoTerm = textbase::make_term("");

bool is_char(Key k, uint8_t c) { return k.code == keycode::kChar && k.ch == c; }

bool is_letter_key(Key k) {
  return k.code == keycode::kChar && ((k.ch >= 'A' && k.ch <= 'Z') || (k.ch >= 'a' && k.ch <= 'z'));
}

bool is_take_back_key(Key k) {
  return is_char(k, kBackspace) || is_char(k, kDelete) || is_char(k, kCtrlG) || is_char(k, kCtrlS) ||
         (k.ch == 0 && k.code == keycode::kLeft);
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

int letters_of(const Term& t) {
  int n = 0;
  while (n < kTermLength && t[n] != ' ') ++n;
  return n;
}

// A term as the list shows it: the first character as stored, the others
// in lower case.
std::string shown(const Term& t) {
  std::string text(t.begin(), t.end());
  for (size_t i = 1; i < text.size(); ++i) text[i] = textbase::LOWERLETTER(text[i]);
  return text;
}

// Reads the `count` consecutive TERMRECs from 0-based record index `start`
// with one positioning and one block read (the redraw's whole list).
void read_terms(textbase::Runtime& rt, const query::IndexFiles& index, int32_t start, int count,
                std::array<textbase::TERMREC, kListRows>& out) {
  std::array<uint8_t, kListRows * textbase::kTermRecSize> buf;
  textbase::check(rt, index.qui->seek(static_cast<uint64_t>(start)), *index.qui);
  size_t done = 0;
  textbase::check(rt, index.qui->read_block(buf.data(), static_cast<size_t>(count), done), *index.qui);
  // The count was taken from the file size; fewer records now means the
  // file changed under the program, a read error like any other.
  if (done != static_cast<size_t>(count)) textbase::damaged_file_stop(rt, index.qui->name());
  for (int i = 0; i < count; ++i) out[i] = textbase::decode_termrec(buf.data() + i * textbase::kTermRecSize);
}

// The new position of the list for the last key, before it is bounded by
// the index (wide enough for r + 20 near the largest record number).
int64_t moved(ViewState& st, const query::IndexFiles& index, const Term& typed, int32_t terms) {
  const Key k = st.browse_list.last;
  const int64_t r = st.browse_list.r;
  if (k.ch == 0) {
    switch (k.code) {
      case keycode::kDown: return r + 1;
      case keycode::kUp:
      case keycode::kShiftTab: return r - 1;
      case keycode::kPgDn: return r + kListRows;
      case keycode::kPgUp: return r - kListRows;
      case keycode::kHome: return 1;
      case keycode::kEnd: return terms;
      default: break;
    }
  } else if (k.code == keycode::kChar) {
    switch (k.ch) {
      case kTab:
      case kCtrlX: return r + 1;
      case kCtrlE: return r - 1;
      case kCtrlC: return r + kListRows;
      case kCtrlR: return r - kListRows;
      default: break;
    }
  }
  if (typed == kNoTerm) return 1;
  return query::NEARTERMOF(st.rt, index, typed);
}

void blank_row(platform::Console& c, int row) {
  c.gotoxy(2, row);
  c.write(std::string(kTermLength, ' '));
  c.gotoxy(19, row);
  c.write(std::string(5, ' '));
}

// A list term other than the current one: the leading characters it shares
// with the current term in FRAMECOLOR, the rest in SCREENCOLOR.
void draw_other(platform::Console& c, const Term& t, const Term& current) {
  size_t same = 0;
  while (same < t.size() && t[same] == current[same]) ++same;
  const std::string text = shown(t);
  c.textcolor(colour(FRAMECOLOR));
  c.write_glyphs(std::string_view(text).substr(0, same));
  c.textcolor(colour(SCREENCOLOR));
  c.write_glyphs(std::string_view(text).substr(same));
}

std::string count_field(uint32_t count) {
  std::string n = citation_count_text(count);
  return std::string(n.size() < 5 ? 5 - n.size() : 0, ' ') + n;
}

}  // namespace

std::string citation_count_text(uint32_t count) {
  // Whole thousands and millions, cut down, never rounded up: the column
  // never shows more than the term has.
  if (count <= 99999) return std::to_string(count);
  if (count <= 9999999) return std::to_string(count / 1000) + "K";
  return std::to_string(count / 1000000) + "M";
}

bool is_navigation_key(Key k) {
  if (k.ch == 0) {
    switch (k.code) {
      case keycode::kDown:
      case keycode::kUp:
      case keycode::kShiftTab:
      case keycode::kPgDn:
      case keycode::kPgUp:
      case keycode::kHome:
      case keycode::kEnd: return true;
      default: return false;
    }
  }
  return k.code == keycode::kChar && (k.ch == kTab || k.ch == kCtrlX || k.ch == kCtrlE || k.ch == kCtrlC || k.ch == kCtrlR);
}

bool is_accept_key(Key k) { return is_char(k, kEnter) || is_char(k, ' ') || is_char(k, kLineFeed); }

void BROWSEBOX(ViewState& st) {
  Screen& s = st.screen;
  platform::Console& c = s.con;
  RIGHTPANEL(s);
  // The title row is blanked first: only the titles and the divider are
  // drawn on it, and the box is drawn over whatever the screen held.
  c.gotoxy(2, 2);
  c.write(std::string(22, ' '));
  c.textcolor(colour(BROWSEFRAME));
  DRAWFRAME(s, 1, 1, 24, 24);
  c.gotoxy(1, 3);
  c.write(kTeeRight + std::string(22, kThinHorizontal) + kTeeLeft);
  PUTCHARAT(s, 18, 1, kTeeDown);
  PUTCHARAT(s, 18, 2, kThinVertical);
  PUTCHARAT(s, 18, 3, kCross);
  for (int row = 4; row <= 23; ++row) PUTCHARAT(s, 18, row, kThinVertical);
  PUTCHARAT(s, 18, 24, kTeeUp);
  c.textcolor(colour(BROWSETITLE));
  c.gotoxy(2, 2);
  c.write("Index Term(s)");
  c.gotoxy(19, 2);
  c.write("#Cits");
  MAINWINDOW(s);
}

void BROWSELIST(ViewState& st, Term& typed, Term& current) {
  Screen& s = st.screen;
  platform::Console& c = s.con;
  BrowseState& b = st.browse_list;
  const query::IndexFiles index = st.textbase.index();

  current = kNoTerm;
  const int32_t terms = query::term_count(st.rt, index);
  const bool navigation = is_navigation_key(b.last);
  const bool takes_current = navigation || is_accept_key(b.last);
  int64_t r = moved(st, index, typed, terms);

  if (r == 0 && !navigation) {
    // The letters fit no index term: the list stays as it is.
    b.r = 0;
    FLASHMESSAGE(s, st.not_in_index);
    MAINWINDOW(s);
    return;
  }
  CLEARFIELD(s);
  RIGHTPANEL(s);

  // The current term stands on list row 4 where the index allows it.
  int64_t start = r - 4;
  if (start > terms - kListRows) start = terms - kListRows;
  if (start < 0) start = 0;
  r = std::clamp<int64_t>(r, 1, std::max<int32_t>(terms, 1));
  b.r = terms == 0 ? 0 : static_cast<int32_t>(r);
  b.list_start = static_cast<int32_t>(start);

  // An empty index has no term to stand on: the list is blank.
  const int count = static_cast<int>(std::min<int64_t>(kListRows, terms - start));
  std::array<textbase::TERMREC, kListRows> recs;
  if (count > 0) read_terms(st.rt, index, b.list_start, count, recs);
  if (terms > 0) current = recs[static_cast<size_t>(r - 1 - start)].term;

  for (int i = 0; i < kListRows; ++i) {
    const int row = 4 + i;
    if (i >= count) {
      blank_row(c, row);
      continue;
    }
    const textbase::TERMREC& rec = recs[static_cast<size_t>(i)];
    c.gotoxy(2, row);
    if (start + 1 + i == r) {
      if (takes_current) typed = current;
      c.textcolor(colour(MARKCOLOR));
      c.write_glyphs(shown(rec.term));
    } else {
      draw_other(c, rec.term, current);
    }
    // A saturated count field stands for the group up to the next term's.
    uint32_t citations = rec.count;
    if (rec.count == textbase::kSaturatedCount)
      citations = i + 1 < count && textbase::term_citations(rec, recs[static_cast<size_t>(i + 1)].first) > 0
                      ? static_cast<uint32_t>(textbase::term_citations(rec, recs[static_cast<size_t>(i + 1)].first))
                      : query::term_citations(st.rt, index, static_cast<int32_t>(start + 1 + i), rec);
    c.gotoxy(19, row);
    c.write(count_field(citations));
  }
  MAINWINDOW(s);
}

void TERMENTRY(ViewState& st, Term& term, bool browse) {
  Screen& s = st.screen;
  platform::Console& c = s.con;
  BrowseState& b = st.browse_list;

  int length = 0;
  Term current = kNoTerm;
  // Under a rule other than QUORCITE's (a textbase made by quor build) the
  // field takes what the rule keeps in a term: digits, accented letters
  // (stored folded, so that café is looked up as CAFE) and underscores.
  const textbase::TermRule rule = st.textbase.rule;
  // The characters stored for each key echoed in the field (ß stores SS).
  std::array<uint8_t, kTermLength> stored{};
  int echoed = 0;
  s.saved_x = 1;
  s.saved_y = 1;
  MAINWINDOW(s);
  c.gotoxy(1, 1);
  c.clreol();
  c.write("Term:");
  if (browse) {
    BROWSEBOX(st);
    BROWSELIST(st, term, current);
    MAINWINDOW(s);
  }
  term = kNoTerm;
  c.gotoxy(kFieldColumn, 1);

  // A key read by the navigation loop below waits to be handled as the
  // next key; while it does, the field shows the term navigated to.
  bool pending = false;
  Key key;
  for (;;) {
    if (!pending) {
      key = textbase::EXTKEY(st.rt);
      b.last = key;
    }
    const bool after_navigation = pending;
    pending = false;

    if (after_navigation && !is_accept_key(key)) {
      // Editing goes on from the term shown in the field.
      term = current;
      length = letters_of(term);
      echoed = length;
      stored.fill(1);
      c.gotoxy(kFieldColumn + length, 1);
    }
    if (length == 0) {
      term = kNoTerm;
      echoed = 0;
      c.gotoxy(kFieldColumn, 1);
      c.write(std::string(kTermLength, ' '));
      c.gotoxy(kFieldColumn, 1);
    }
    if (!rule.is_quorcite()) {
      const std::string_view folded = key.code == keycode::kChar ? rule.fold(key.ch) : std::string_view();
      const bool joiner = key.code == keycode::kChar && rule.is_joiner(key.ch);
      if ((!folded.empty() || joiner) && length < kTermLength && echoed < kTermLength) {
        c.write_glyphs(std::string_view(reinterpret_cast<const char*>(&key.ch), 1));
        int added = 0;
        if (key.ch == '_' && length > 0) term[length++] = '_', added = 1;
        for (char f : folded)
          if (length < kTermLength) term[length++] = f, ++added;
        stored[static_cast<size_t>(echoed++)] = static_cast<uint8_t>(added);
      } else if (is_take_back_key(key) && echoed > 0) {
        c.write("\b \b");
        for (int k = stored[static_cast<size_t>(--echoed)]; k > 0 && length > 0; --k) term[--length] = ' ';
      }
    } else if ((is_letter_key(key) || is_char(key, '-')) && length < kTermLength) {
      c.write(static_cast<char>(key.ch));
      if (key.ch != '-') term[length++] = upper(static_cast<char>(key.ch));
    } else if (is_take_back_key(key) && length > 0) {
      c.write("\b \b");
      term[--length] = ' ';
    }
    SAVECURSOR(s);

    if (browse) {
      if (is_navigation_key(key)) {
        while (is_navigation_key(key)) {
          BROWSELIST(st, term, current);
          c.gotoxy(kFieldColumn, 1);
          c.write_glyphs(std::string_view(current.data(), current.size()));
          c.gotoxy(kFieldColumn + letters_of(current), 1);
          key = textbase::EXTKEY(st.rt);
          b.last = key;
        }
        pending = true;
      } else if (length == 0) {
        term = kNoTerm;
      } else if (is_accept_key(key)) {
        term = current;
      } else {
        BROWSELIST(st, term, current);
      }
    }
    if (!pending && is_accept_key(key)) break;
  }
  MAINWINDOW(s);
}

}  // namespace view
