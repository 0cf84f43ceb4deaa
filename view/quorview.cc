/*
 * Takes the program from its parameters to its exit code: QUORVIEW checks the parameters, takes
 * the screen, opens the textbase, repeats COMMAND while st.keep_going holds, and hands over to
 * shutdown. COMMAND reads one valid key and passes it to run_command, whose handlers work on the
 * shared ViewState; the quit handler only clears the flag, so the loop ends after COMMAND has
 * tidied the screen. Text goes out by two routes: through the console while the screen is taken,
 * and through the runtime as plain lines before that and after shutdown has put the terminal back.
 */
#include "view/quorview.h"

#include "platform/renderer.h"
#include "query/textbase_check.h"
#include "textbase/format.h"
#include "textbase/keys.h"
#include "textbase/program_info.h"
#include "textbase/strings.h"
#include "textbase/timer.h"
#include "textbase/unusable_file.h"
#include "view/core/colors.h"
#include "view/core/open_textbase.h"
#include "view/core/screen.h"
#include "view/core/status_screen.h"
#include "view/retrieval/commands.h"

namespace view {

// The search is case-sensitive and takes the options as one string; QUORVIEW upper-cases them
// first, so "bh" switches on both B and H.
bool has_option(std::string_view options, char letter) { return options.find(letter) != std::string_view::npos; }

std::string syntax_text() {
  return "*** " + std::string(kProductName) + " " + std::string(kReleaseLevel) +
         " *** Rapid Document Lookup ***\n"
         "\n"
         "Syntax:  QUORVIEW <quor-fileset-name> [options]\n"
         "\n"
         "Options: B = do not use index Browse term list\n"
         "         F = disable index term auto-Follow\n"
         "         H = disable initial Help display\n";
}

bool shell_colours(textbase::Runtime& rt) { return rt.host.out_is_terminal() && rt.host.setting("NO_COLOR").empty(); }

void syntax_message(ViewState& st) {
  textbase::Runtime& rt = st.rt;
  if (!shell_colours(rt)) {
    textbase::write(rt, syntax_text());
    return;
  }
  // A colour starts on the banner, on the syntax line, and on the empty
  // line before the options, which stay green to the end.
  const std::string text = syntax_text();
  size_t line = 0;
  for (size_t at = 0; at < text.size(); ++line) {
    // Each line of the text has to end in a newline. Without one, find gives npos, npos + 1 wraps
    // to 0, and the loop would start over from the beginning without end.
    const size_t end = text.find('\n', at) + 1;
    if (line == 0) textbase::write(rt, platform::Renderer::foreground_sgr(colour(BANNERCOLOR)));
    if (line == 2) textbase::write(rt, platform::Renderer::foreground_sgr(colour(TITLECOLOR)));
    if (line == 3) textbase::write(rt, platform::Renderer::foreground_sgr(platform::pc_colour::kGreen));
    textbase::write(rt, std::string_view(text).substr(at, end - at));
    at = end;
  }
  // The light grey the message ends in is the terminal's own colour here.
  textbase::write(rt, platform::Renderer::colour_reset());
}

void HELPSUMMARY(ViewState& st) {
  Screen& s = st.screen;
  platform::Console& c = s.con;
  c.textbackground(colour(HELPBACK));
  FILLBOX(s, 20, 8, 40, 15);
  c.textcolor(colour(FRAMECOLOR));
  DRAWFRAME(s, 20, 8, 40, 15);
  c.textcolor(colour(TITLECOLOR));
  c.gotoxy(22, 9);
  c.write("  *** QUOR Level " + std::string(kReleaseLevel) + " Summary ***");
  c.textcolor(colour(HELPTEXT));
  static constexpr std::string_view kLines[] = {
      "B - Boolean index term query",     "C - view user-selected Citations", "D - select and view Document",
      "I - alphabetic Index term query",  "L - Load user-selected citations", "P - set boolean <and> Proximity",
      "Q - Quit to dos",                  "S - system Statistics",            "? - help summary",
  };
  // The nine lines take rows 11 to 19. The box starts at row 8 and is 15 high, so its bottom edge
  // is row 22 and up to three more lines fit above it.
  int row = 11;
  for (std::string_view line : kLines) {
    c.gotoxy(22, row++);
    c.write(line);
  }
  c.textcolor(colour(PLAINCOLOR));
  c.textbackground(0);
}

// A new command needs its case here, its letter in kCommandKeys, or COMMAND never passes the key
// on, and its place in kCommandPrompt.
void run_command(ViewState& st, char key) {
  switch (key) {
    case 'B': BOOLCOMMAND(st); break;
    case 'C': VIEWUSERCITS(st); break;
    case 'D': DOCCOMMAND(st); break;
    case 'I': TERMCOMMAND(st); break;
    case 'L': LOADUSERCMD(st); break;
    case 'P': PROXIMITYPROMPT(st); break;
    case 'Q': QUITQUESTION(st); break;
    case 'S': STATUSSCREEN(st); break;
    case '?': HELPSUMMARY(st); break;
    default: break;
  }
}

void COMMAND(ViewState& st) {
  Screen& s = st.screen;
  platform::Console& c = s.con;
  FULLWINDOW(s);
  c.textcolor(colour(PROMPTCOLOR));
  c.gotoxy(1, 1);
  c.write(kCommandPrompt);
  char key = 0;
  for (;;) {
    textbase::Key k = textbase::EXTKEY(st.rt);
    char ch = textbase::upper_letter(static_cast<char>(k.ch));
    // Extended keys such as the arrows arrive with ch 0 and their meaning in code, so they are
    // passed over here.
    if (k.ch != 0 && kCommandKeys.find(ch) != std::string_view::npos) {
      key = ch;
      break;
    }
  }
  run_command(st, key);
  // A handler may return with a smaller window set: BOOLQUERY leaves the query window when nothing
  // matched. Cursor positions count from the window's corner, so without this the clearing below
  // would hit the wrong row.
  FULLWINDOW(s);
  c.gotoxy(7, 1);
  c.clreol();
  CLEARFIELD(s);
  c.textcolor(colour(SCREENCOLOR));
}

void QUITQUESTION(ViewState& st) {
  platform::Console& c = st.screen.con;
  c.textcolor(static_cast<uint8_t>(colour(TITLECOLOR) + 128));
  c.write(kQuitQuestion);
  c.textcolor(colour(TITLECOLOR));
  textbase::Key k = textbase::EXTKEY(st.rt);
  // Any other key leaves the flag set, and the main loop prompts again.
  if (k.ch == 'Y' || k.ch == 'y' || k.ch == 'T' || k.ch == 't') st.keep_going = false;
}

std::string retrieval_sentence(int32_t pages) {
  if (pages == 0) return "no text was retrieved.";
  if (pages == 1) return "1 screen-page was retrieved.";
  return std::to_string(pages) + " screen-pages were retrieved.";
}

std::vector<std::string> closing_report(double minutes, int32_t pages_displayed, int32_t pages_printed) {
  std::vector<std::string> lines;
  lines.push_back("QUOR was active for " + textbase::real_field(minutes, 3, 1) + " minutes");
  lines.push_back(" during which " + retrieval_sentence(pages_displayed));
  // Both conditions matter: no pages gives no speed worth a line, and 0 minutes would be a
  // division by zero. 30 pages in 12 minutes give 2.5.
  if (pages_displayed > 0 && minutes > 0)
    lines.push_back("Query speed was " + textbase::real_field(pages_displayed / minutes, 3, 1) +
                    " pages per minute.");
  if (pages_printed > 0)
    lines.push_back("A total of " + std::to_string(pages_printed) + " citation-pages were printed.");
  return lines;
}

int shutdown(ViewState& st) {
  textbase::Runtime& rt = st.rt;
  textbase::TIMERSTOP(rt.timer, rt.host);
  RESTORESCREEN(st.screen);
  textbase::clear_screen(rt);
  textbase::writeln(rt);
  // The interval is divided by 60 because closing_report takes minutes: 90 becomes 1.5.
  for (const std::string& line : closing_report(rt.timer.interval / 60, st.pages_displayed, st.pages_printed))
    textbase::writeln(rt, line);
  textbase::writeln(rt);
  // A failed save ends the program in ERRORSTOP, so the FIN line appears only after the list was
  // saved without error.
  if (SAVEUSERCITS(st, st.textbase.names.base) != platform::kOk)
    textbase::ERRORSTOP(rt, textbase::unwritable_message(quc_name_of(st.textbase.names.base), platform::kAccessDenied));
  // Disarmed only after the save has succeeded; until then a stop still goes through the exit
  // plan's own save.
  disarm_stop_save(st);
  restore_break_state(st.screen);
  const bool colours = shell_colours(rt);
  if (colours) textbase::write(rt, platform::Renderer::foreground_sgr(platform::pc_colour::kWhite));
  textbase::write(rt, "*** " + std::string(kProductName) + " *** FIN ***");
  if (colours) textbase::write(rt, platform::Renderer::colour_reset());
  textbase::writeln(rt);
  return 0;
}

int QUORVIEW(ViewState& st, const std::vector<std::string>& args) {
  textbase::Runtime& rt = st.rt;
  // Answered before anything is guarded or saved, so this return has nothing to undo.
  if (textbase::answer_info_request(rt.host, args, "quorview", syntax_text())) return 0;
  // The citation save is the first action of the exit plan, so that every
  // way out writes the file before the terminal is put back and the
  // message shown.
  guard_user_citations(st);
  // Each normal return below pairs this with restore_break_state: the syntax message does so
  // itself, the command loop through shutdown.
  save_break_state(st.screen);
  // Only the second parameter is read as options; letters given in further parameters have no
  // effect.
  st.options = args.size() >= 2 ? textbase::UPPERCASE(args[1]) : std::string();
  if (args.empty()) {
    syntax_message(st);
    restore_break_state(st.screen);
    return 1;
  }
  // A bad QUOR_LIMITS value stops here, before the screen is taken.
  textbase::LIMITS(rt);
  st.textbase.names = textbase::SETNAMES(textbase::base_name_of(args[0]));
  // Both tests must fail to find the file. Something of another kind under that name is not
  // reported as missing but goes on to refuse_unusable_files.
  if (!textbase::EXISTS(rt, st.textbase.names.qut) && rt.host.kind_of(st.textbase.names.qut) == platform::FileKind::Missing)
    textbase::ERRORSTOP(rt, "QUOR text file " + st.textbase.names.base + ".QUT not found");
  // What is not a regular file is refused before the screen is taken: a
  // FIFO would otherwise hold the start behind a blank screen for ever.
  refuse_unusable_files(st);

  SETUPSCREEN(st.screen);
  st.not_in_index = not_in_index_marker();
  textbase::TIMERRESET(rt.timer);
  // Started before the textbase is opened, so the active time in the closing report includes the
  // loading.
  textbase::TIMERSTART(rt.timer, rt.host);
  st.browse = !has_option(st.options, 'B');
  UserCitsLoad initial = OPENTEXTBASE(st);

  // Cleared before the status messages and the help box are drawn, which it would otherwise wipe
  // out.
  st.screen.con.clrscr();
  st.pages_displayed = 0;
  st.pages_printed = 0;
  st.bool_repeat = false;
  st.keep_going = true;
  if (initial.cut) SHOWSTATUS(st.screen, cut_load_message("QUOR", initial));
  if (std::string cut = query::documents_cut_message(rt, st.textbase); !cut.empty()) SHOWSTATUS(st.screen, cut);
  if (!has_option(st.options, 'H')) HELPSUMMARY(st);

  arm_stop_save(st);
  while (st.keep_going) COMMAND(st);
  return shutdown(st);
}

}  // namespace view
