// QUORVIEW <quor-fileset-name> [options]
//
// The interactive program: start-up (the syntax message, the .QUT check,
// the screen, the run timer, opening the textbase), the help box, the
// command prompt with its nine command keys, the quit question, and the
// shutdown with the closing report on the main screen.
//
// Ways out: the quit question answered Y or T ends with the closing report
// and exit code 0; no parameter gives the syntax message and exit code 1; a
// missing <base>.QUT is the error stop "QUOR text file <base>.QUT not
// found"; any other missing or unreadable file of the set is the run-time
// error stop while the textbase is opened. Every stop puts the terminal
// back before its message, and once the command loop runs it first saves a
// non-empty user citation list to <base>.QUC (user_citations.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "view/core/open_textbase.h"
#include "view/core/user_citations.h"
#include "view/core/view_state.h"

namespace view {

// Runs the program on its parameters (the program name not included) and
// returns the exit code of a normal end (0) or of the syntax message (1).
// A first parameter --help or -h writes the syntax message, --version the
// version line, and returns 0 before anything else happens.
// Stops end the program through the host.
int QUORVIEW(ViewState& st, const std::vector<std::string>& args);

// True when the option letter (upper case) is anywhere in the options.
bool has_option(std::string_view options, char letter);

// The syntax message, written as lines where the program's output stands
// (the display is not open): the banner in BANNERCOLOR, the syntax line in
// TITLECOLOR and the options in green when standard output is a terminal
// and NO_COLOR is not set (the terminal's colours reset after them), plain
// text otherwise. syntax_text() is its plain text, also the answer to --help.
void syntax_message(ViewState& st);
std::string syntax_text();

// True when the lines written on the shell's screen carry colours: standard
// output is a terminal and NO_COLOR is unset or empty.
bool shell_colours(textbase::Runtime& rt);

// The help box: column 20, row 8, 40 wide, 15 high; stays until overwritten.
void HELPSUMMARY(ViewState& st);

inline constexpr std::string_view kCommandPrompt = "QUOR Command [B/C/D/I/L/P/Q/S/?]: ";
inline constexpr std::string_view kCommandKeys = "BCDILPQS?";
inline constexpr std::string_view kQuitQuestion = ">>> Do you really want to quit [Y/N]? ";

// One command: the prompt on row 1, keys until a command key (other keys
// are ignored without echo; letters in either case), its handler, then
// row 1 from column 7 and the field of row 2 cleared.
void COMMAND(ViewState& st);

// Runs the handler of a command key (upper case, one of kCommandKeys).
void run_command(ViewState& st, char key);

// Asks behind the prompt; Y, y, T or t clears the continue flag.
void QUITQUESTION(ViewState& st);

// "no text was retrieved.", "1 screen-page was retrieved." or
// N " screen-pages were retrieved.".
std::string retrieval_sentence(int32_t pages);

// The lines of the closing report between the empty line after the cleared
// screen and the empty line before the user citations are saved. The query
// speed line needs a measured time: with 0 minutes it is left out.
std::vector<std::string> closing_report(double minutes, int32_t pages_displayed, int32_t pages_printed);

// Stops the timer, puts the terminal back, writes the closing report, saves
// the user citations, sets the Ctrl-Break state back and writes the FIN
// line, in white when shell_colours() holds (the colours reset after it).
// Returns the exit code 0.
int shutdown(ViewState& st);

}  // namespace view
