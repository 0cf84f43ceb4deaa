#include "view/retrieval/tagging.h"

#include <memory>

#include "platform/host.h"
#include "platform/scan_codes.h"
#include "textbase/format.h"
#include "textbase/keys.h"
#include "textbase/runtime.h"
#include "textbase/strings.h"
#include "textbase/unusable_file.h"
#include "view/core/colors.h"
#include "view/retrieval/line_input.h"

namespace view {

namespace {

namespace kc = textbase::keycode;

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kNoteRow = 24;
using platform::keychar::kCtrlT;
using platform::keychar::kCtrlU;
using platform::keychar::kEsc;

// Screen row of text row r.
int screen_row(int r) { return kMarkModeRow + r; }

int next_row(int r) { return r == kPageRows ? 1 : r + 1; }
int previous_row(int r) { return r == 1 ? kPageRows : r - 1; }

void tag_colour(platform::Console& con) {
  con.textcolor(colour(TAGCOLOR));
  con.textbackground(0);
}

// The mark of row r in the tag column; the cursor stays on it.
void draw_mark(ViewState& st, const RowTags& tags, int r) {
  platform::Console& con = st.screen.con;
  tag_colour(con);
  con.gotoxy(kTagColumn, screen_row(r));
  con.write_glyphs(std::string_view(tags.at(r) ? &kTagMark : " ", 1));
  con.gotoxy(kTagColumn, screen_row(r));
}

void set_all(ViewState& st, RowTags& tags, bool on) {
  tags.tagged.fill(on);
  tags.cursor = 1;
  for (int r = 1; r <= kPageRows; ++r) draw_mark(st, tags, r);
  st.screen.con.gotoxy(kTagColumn, screen_row(1));
}

// A text file of the set opened for appending. Every operation is tested;
// a failure is the run-time error stop at the caller's place, except an
// open that is refused (a read-only folder or file): that comes back, for
// the caller to say so on row 25 while the session goes on.
class AppendFile {
 public:
  explicit AppendFile(textbase::Runtime& rt) : rt_(rt) {}
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;
  ~AppendFile() {
    if (handle_ != platform::kNoHandle) rt_.host.close(handle_);
  }

  // Opens the file, creating it when it is missing. An existing file is
  // never truncated: the bytes go after what it holds.
  platform::ErrorCode open_or_create(std::string_view name, textbase::CallSite where = textbase::CallSite::here()) {
    name_ = std::string(name);
    platform::ErrorCode e = rt_.host.open_append(name, handle_);
    if (e != platform::kAccessDenied) textbase::check(rt_, e, name_, where);
    return e;
  }

  // Opens a file that must exist (a missing one is the run-time error stop
  // with 2) and places the writes after its end.
  platform::ErrorCode open_existing(std::string_view name, textbase::CallSite where = textbase::CallSite::here()) {
    name_ = std::string(name);
    platform::ErrorCode e = rt_.host.open(name, platform::OpenMode::ReadWrite, handle_);
    if (e == platform::kAccessDenied) return e;
    textbase::check(rt_, e, name_, where);
    uint64_t size = 0;
    textbase::check(rt_, rt_.host.file_size(handle_, size), name_, where);
    textbase::check(rt_, rt_.host.seek(handle_, size), name_, where);
    return platform::kOk;
  }

  // Sends the bytes in one write; a write the host completes only in part
  // (a full disk) is a write failure.
  void write(std::string_view bytes, textbase::CallSite where = textbase::CallSite::here()) {
    size_t done = 0;
    textbase::check(rt_, rt_.host.write(handle_, bytes.data(), bytes.size(), done), name_, where);
    if (done != bytes.size()) textbase::runtime_error_stop(rt_, platform::kDiskWrite, name_, where);
  }

  void close(textbase::CallSite where = textbase::CallSite::here()) {
    platform::Handle h = handle_;
    handle_ = platform::kNoHandle;
    textbase::check(rt_, rt_.host.close(h), name_, where);
  }

 private:
  textbase::Runtime& rt_;
  platform::Handle handle_ = platform::kNoHandle;
  std::string name_;  // as the program formed it, for the stop's File: line
};

bool is_char(const textbase::Key& k, uint8_t c) { return k.code == kc::kChar && k.ch == c; }

bool is_char_of(const textbase::Key& k, std::string_view chars) {
  return k.code == kc::kChar && k.ch != 0 && chars.find(static_cast<char>(k.ch)) != std::string_view::npos;
}

bool moves_down(const textbase::Key& k) {
  return is_char_of(k, "\t\r +") || k.code == kc::kRight || k.code == kc::kCtrlPgDn || k.code == kc::kDown;
}

bool moves_up(const textbase::Key& k) {
  return is_char_of(k, "\b-") || k.code == kc::kShiftTab || k.code == kc::kLeft || k.code == kc::kCtrlPgUp ||
         k.code == kc::kUp;
}

}  // namespace

std::string_view doc_name_field(const textbase::DOCTABLE* docs, uint16_t d) {
  if (docs == nullptr || d < 1 || d > docs->count)
    return std::string_view(textbase::kBlankDocName.data(), textbase::kBlankDocName.size());
  return docs->name_view(d);
}

std::string marked_header(const textbase::Term& label, std::string_view doc_name, uint16_t line) {
  return "*** QUOR " + std::string(kReleaseLevel) + " Index Term: " + textbase::NOBLANKS(textbase::term_text(label)) +
         " Document: " + textbase::NOBLANKS(doc_name) + " Line #" + std::to_string(line) + " ***";
}

std::string note_line(const textbase::Term& label, std::string_view doc_name, uint16_t line,
                      std::string_view note) {
  return textbase::NOBLANKS(textbase::term_text(label)) + " " + textbase::NOBLANKS(doc_name) + " #" +
         textbase::int_field(line, 4) + ": " + std::string(note);
}

void TAGALL(ViewState& st, RowTags& tags) { set_all(st, tags, true); }

void UNTAGALL(ViewState& st, RowTags& tags) { set_all(st, tags, false); }

void WRITETAGGED(ViewState& st, RowTags& tags, const textbase::Term& label, textbase::DOCLINE top,
                 const PageBuffer& page) {
  std::string block;
  for (int r = 1; r <= kPageRows; ++r) {
    if (!tags.at(r)) continue;
    if (block.empty()) {
      block.append(marked_header(label, doc_name_field(st.textbase.docs.get(), top.doc), top.line));
      block.append(kLineEnd);
      block.append(kLineEnd);
    }
    block.append(page.row(r).text.data(), kPageWidth);
    block.append(kLineEnd);
  }
  block.append(kLineEnd);

  AppendFile qum(st.rt);
  if (qum.open_or_create(st.textbase.names.qum) != platform::kOk) {
    SHOWSTATUS(st.screen, textbase::unwritable_message(st.textbase.names.qum, platform::kAccessDenied));
    UNTAGALL(st, tags);
    return;
  }
  qum.write(block);
  UNTAGALL(st, tags);
  qum.close();
}

void MARKMODE(ViewState& st, const textbase::Term& label, textbase::DOCLINE top, const PageBuffer& page) {
  platform::Console& con = st.screen.con;
  RowTags tags;
  tag_colour(con);
  con.gotoxy(kTagColumn, kMarkModeRow);
  con.write("M");
  UNTAGALL(st, tags);

  for (;;) {
    textbase::Key k = textbase::EXTKEY(st.rt);
    if (is_char_of(k, "Ww")) {
      WRITETAGGED(st, tags, label, top, page);
      break;
    }
    if (is_char_of(k, "Mm") || is_char(k, kEsc)) break;

    bool step_on = false;
    if (is_char_of(k, "Tt")) {
      tags.set(tags.cursor, true);
      step_on = true;
    } else if (is_char_of(k, "Uu")) {
      tags.set(tags.cursor, false);
      step_on = true;
    } else if (is_char(k, kCtrlT)) {
      TAGALL(st, tags);
    } else if (is_char(k, kCtrlU)) {
      UNTAGALL(st, tags);
    } else if (moves_down(k)) {
      tags.cursor = next_row(tags.cursor);
    } else if (moves_up(k)) {
      tags.cursor = previous_row(tags.cursor);
    } else if (k.code == kc::kCtrlHome) {
      tags.cursor = 1;
    } else if (k.code == kc::kCtrlEnd) {
      tags.cursor = kPageRows;
    }
    draw_mark(st, tags, tags.cursor);
    if (step_on) {
      tags.cursor = next_row(tags.cursor);
      con.gotoxy(kTagColumn, screen_row(tags.cursor));
    }
  }

  UNTAGALL(st, tags);
  tag_colour(con);
  con.gotoxy(kTagColumn, kMarkModeRow);
  con.write(" ");
  con.textcolor(colour(PLAINCOLOR));
  con.gotoxy(kTagColumn, kMarkModeRow);
}

void SCREENWRITE(ViewState& st, const textbase::Term& label, textbase::DOCLINE top, const PageBuffer& page) {
  RowTags tags;
  TAGALL(st, tags);
  WRITETAGGED(st, tags, label, top, page);
  st.screen.con.textcolor(colour(PLAINCOLOR));
}

void ANNOTATE(ViewState& st, const textbase::Term& label, textbase::DOCLINE top) {
  platform::Console& con = st.screen.con;
  // The notes file was created at start-up; one deleted since is not made
  // again, its open fails and ends the run. On a read-only textbase (no
  // notes file could be made, or it may not be written) row 25 says so.
  AppendFile qun(st.rt);
  if (st.notes_refused || qun.open_existing(st.textbase.names.qun) != platform::kOk) {
    SHOWSTATUS(st.screen, textbase::unwritable_message(st.textbase.names.qun, platform::kAccessDenied));
    return;
  }
  const std::string_view name = doc_name_field(st.textbase.docs.get(), top.doc);
  for (;;) {
    con.gotoxy(1, kNoteRow);
    con.textcolor(colour(TITLECOLOR));
    con.write("Note: ");
    std::string note = READLINE(st, kMaxNoteLength);
    con.gotoxy(1, kNoteRow);
    con.textcolor(colour(PLAINCOLOR));
    con.clreol();
    if (note.empty()) break;
    // Each note reaches the file as soon as it is entered.
    qun.write(note_line(label, name, top.line, note) + std::string(kLineEnd));
  }
  qun.close();
}

ReportScreen report_screen(ViewState& st) {
  platform::Console& con = st.screen.con;
  ReportScreen hooks;
  hooks.show_printing = [&con] {
    con.gotoxy(1, 1);
    con.textcolor(colour(TITLECOLOR));
    con.write("PRNT");
    con.present();
  };
  // Row 25 says that the printer command is waited for, until the job ends.
  auto waited = std::make_shared<bool>(false);
  hooks.show_waiting = [&st, waited] {
    *waited = true;
    SHOWSTATUS(st.screen, "Waiting for the printer command: Esc or Ctrl-C cancels the report");
    st.screen.con.present();
  };
  hooks.show_done = [&st, &con, waited] {
    if (*waited) CLEARSTATUS(st.screen);
    con.gotoxy(1, 1);
    con.textcolor(colour(SCREENCOLOR));
    con.write("Term");
  };
  return hooks;
}

}  // namespace view
