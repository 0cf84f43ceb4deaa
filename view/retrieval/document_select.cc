#include "view/retrieval/document_select.h"

#include <algorithm>
#include <string>

#include "platform/scan_codes.h"
#include "query/document_paths.h"
#include "query/documents.h"
#include "textbase/keys.h"
#include "textbase/strings.h"
#include "view/core/colors.h"
#include "view/core/screen.h"

namespace view {

namespace {

using namespace platform::keychar;

// Looks at the character alone, so callers first check that the key's code is kChar.
bool is_end_key(uint8_t ch) { return ch == kLineFeed || ch == kEnter || ch == ' '; }

bool is_erase_key(const textbase::Key& k) {
  if (k.code == textbase::keycode::kLeft) return true;
  return k.code == textbase::keycode::kChar && (k.ch == kCtrlG || k.ch == kBackspace || k.ch == kCtrlS || k.ch == kDelete);
}

bool all_spaces(const TypedName& name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
}

std::string right_aligned(uint32_t v, size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

}  // namespace

// The space and ? are outside the set, which leaves them free to end the name and to open the
// list.
bool is_name_char(uint8_t c) {
  return c == '$' || c == '&' || c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}

int32_t doclist_next_top(int32_t top, int32_t count, uint8_t ch, uint8_t code) {
  namespace kc = textbase::keycode;
  // The moves are counted from the last row, not the top. With top 5, b is 20: Down gives 6, Up 4,
  // PgDn 21, PgUp -11, which becomes 1, and an unlisted key 20.
  const int32_t b = top + kDocListRows - 1;  // the entry in the last row
  int32_t next;
  if (code == kc::kDown || (code == kc::kChar && ch == kCtrlX))
    next = b - 14;
  else if (code == kc::kUp || (code == kc::kChar && ch == kCtrlE))
    next = b - 16;
  else if (code == kc::kPgDn || (code == kc::kChar && ch == kCtrlC))
    next = b + 1;
  else if (code == kc::kPgUp || (code == kc::kChar && ch == kCtrlR))
    next = b - 31;
  else if (code == kc::kHome)
    next = 1;
  else if (code == kc::kEnd)
    next = count - (kDocListRows - 1);
  else
    next = b;
  // The lower bound comes first, so a count of 0 would give 0; DOCLIST calls this only with at
  // least one document. End in a list of 10 gives -5 and so 1, while PgDn near the end can leave
  // the last document alone at the top with blank rows below.
  if (next < 1) next = 1;
  if (next > count) next = count;
  return next;
}

DocListChoice DOCLIST(ViewState& st, const TypedName& typed) { return DOCLIST(st, typed, {}); }

DocListChoice DOCLIST(ViewState& st, const TypedName& typed, std::string_view typed_path) {
  Screen& s = st.screen;
  platform::Console& c = s.con;
  const textbase::DOCTABLE& docs = *st.textbase.docs;
  const int32_t count = std::max<int32_t>(docs.count, 0);
  // On a textbase of paths, the box is wide and its entries in path order.
  const bool paths = query::has_paths(st.textbase);
  const std::vector<uint16_t> order = paths ? query::documents_in_path_order(st.textbase) : std::vector<uint16_t>{};
  const ListBox box = paths ? kPathListBox : kNameListBox;
  auto doc_at = [&](int32_t entry) {
    return paths && entry >= 1 && static_cast<size_t>(entry) <= order.size() ? order[static_cast<size_t>(entry - 1)]
                                                                              : static_cast<uint16_t>(entry);
  };

  DocListChoice choice;
  c.textbackground(colour(DOCLISTBACK));
  FILLBOX(s, box.x, box.y, box.width, box.height);
  c.textcolor(colour(DOCLISTTEXT));
  DRAWFRAME(s, box.x, box.y, box.width, box.height);
  c.gotoxy(box.x + (box.width - 14) / 2, kDocListTitleY);
  c.textcolor(colour(TITLECOLOR));
  c.write("QUOR Documents");
  c.textcolor(colour(DOCLISTTEXT));

  int32_t top = std::max<int32_t>(query::first_document_from(docs, count, typed), 1);
  if (paths) {
    // The first path not below the typed one.
    std::string want(typed_path);
    top = count;
    for (size_t i = 0; i < order.size(); ++i)
      if (query::document_path(st.textbase, order[i]) >= want) {
        top = static_cast<int32_t>(i + 1);
        break;
      }
    top = std::max<int32_t>(top, 1);
  }
  uint16_t selection = 0;
  textbase::Key key;
  for (;;) {
    for (int i = 0; i < kDocListRows; ++i) {
      const int32_t entry = top + i;
      const bool shown = entry <= count;
      const uint16_t doc = doc_at(entry);
      c.gotoxy(box.x + 2, kDocListFirstRow + i);
      if (i == 0) {
        selection = shown ? doc : 0;
        c.textcolor(colour(DOCLISTHILITE));
      }
      // Names come from the file system: every byte is shown as its glyph.
      const size_t field = static_cast<size_t>(box.width - 11);
      if (paths)
        c.write_glyphs(shown ? query::name_in_field(query::document_path(st.textbase, doc), field) : std::string(field, ' '));
      else
        c.write_glyphs(shown ? docs.name_view(entry) : std::string_view("            "));
      c.textcolor(colour(DOCLISTCOUNT));
      c.write(" ");
      c.write(shown ? right_aligned(docs[doc].line_count, 6) : std::string(6, ' '));
      c.textcolor(colour(DOCLISTTEXT));
    }
    key = textbase::EXTKEY(st.rt);
    if (key.code == textbase::keycode::kChar && (key.ch == kEsc || is_end_key(key.ch))) break;
    if (count > 0) top = doclist_next_top(top, count, key.ch, key.code);
  }
  c.textbackground(platform::pc_colour::kBlack);
  if (key.ch == kEsc) {
    choice.gave_up = true;
    return choice;
  }
  choice.doc = selection;
  return choice;
}

uint16_t DOCNAME(ViewState& st) {
  Screen& s = st.screen;
  platform::Console& c = s.con;
  uint16_t result = 0;
  bool gave_up = false;
  TypedName typed;
  typed.fill(' ');
  size_t n = 0;
  // On a textbase of paths a path is typed, as it is (any printable
  // character but space and '?'); its first 12 name characters also name
  // a document by its 12-character name.
  const bool paths = query::has_paths(st.textbase);
  std::string path;

  FULLWINDOW(s);
  c.gotoxy(1, 1);
  c.textcolor(colour(SCREENCOLOR));
  c.clreol();
  c.write(kDocNamePrompt);

  textbase::Key key;
  for (;;) {
    key = textbase::EXTKEY(st.rt);
    const bool is_char = key.code == textbase::keycode::kChar;
    if (is_char && key.ch == '?') {
      DocListChoice list = DOCLIST(st, typed, path);
      result = list.doc;
      gave_up = list.gave_up;
    } else if (paths && is_char && key.ch > ' ' && key.ch != kDelete) {
      if (path.size() < kTypedPathSize) {
        c.write_glyphs(std::string_view(reinterpret_cast<const char*>(&key.ch), 1));
        path.push_back(static_cast<char>(key.ch));
        if (is_name_char(key.ch) && n < kTypedNameSize) typed[n++] = textbase::upper_letter(static_cast<char>(key.ch));
      }
    } else if (is_char && is_name_char(key.ch)) {
      if (n < kTypedNameSize) {
        c.write(static_cast<char>(key.ch));
        typed[n] = textbase::upper_letter(static_cast<char>(key.ch));
        ++n;
      }
    } else if (paths && is_erase_key(key)) {
      if (!path.empty()) {
        c.write("\b \b");
        if (is_name_char(static_cast<uint8_t>(path.back())) && n > 0) typed[--n] = ' ';
        path.pop_back();
      }
    } else if (is_erase_key(key)) {
      if (n > 0) {
        c.write("\b \b");
        --n;
        typed[n] = ' ';
      }
    }
    if (result != 0 || gave_up) break;
    if (is_char && (is_end_key(key.ch) || key.ch == kEsc)) break;
  }

  const bool escaped = key.code == textbase::keycode::kChar && key.ch == kEsc;
  if (result == 0 && !escaped && !gave_up) {
    size_t matches = 0;
    if (paths) {
      const query::PathLookup found = query::document_by_path(st.textbase, path);
      result = found.doc;
      matches = found.matches;
    }
    if (result == 0 && matches == 0) result = query::document_named(*st.textbase.docs, typed);
    if (result == 0 && (!all_spaces(typed) || !path.empty())) {
      c.textcolor(static_cast<uint8_t>(colour(TITLECOLOR) + platform::kBlink));
      c.write(matches > 1 ? kDocSeveral : kDocNotFound);
      c.textcolor(colour(PLAINCOLOR));
      textbase::EXTKEY(st.rt);
    }
  }
  if (escaped || gave_up) result = 0;
  return result;
}

}  // namespace view
