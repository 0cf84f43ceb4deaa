// The run state of QUORVIEW: one struct, owned by main (or by a test), that
// every handler of the program works on. Nothing of the viewer lives in
// globals; a routine that needs the run state takes a ViewState&.
//
// Lifecycle:
//   - Constructed before anything is shown, with the host and the console.
//     Everything starts at the value the command loop expects before the
//     textbase is opened: no buffers, no files, counters 0, flags as below.
//   - QUORVIEW (view/quorview.h) fills `options`, `browse`,
//     `textbase.names` and the not-in-index marker; OPENTEXTBASE
//     (open_textbase.h) allocates the four run buffers once
//     (`textbase.docs`, `textbase.hashdir`, `term_cits`, `user_cits`, never
//     null afterwards and never freed before the end), loads them, and
//     opens .QUD, .QUI, .QUL and .QUT read-only for the rest of the run. Every command handler runs after
//     OPENTEXTBASE and may rely on all of it.
//   - The state outlives every stop: the exit plan's actions (the user
//     citation save, the terminal restore) belong to it.
//
// Adding state for a later part of the viewer: put the fields in the section
// named for it below (or add a section), give each a start value here, and
// say in a comment who sets it and who reads it. Keep the fields plain
// values or fixed-size structs; allocate a large block once on the heap as
// the run buffers do. A struct of your own from your own header is fine too,
// as long as that header needs nothing from this one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include "platform/console.h"
#include "platform/host.h"
#include "platform/exit_plan.h"
#include "query/boolean_query.h"
#include "query/citation_list.h"
#include "query/textbase.h"
#include "textbase/keys.h"
#include "textbase/records.h"
#include "textbase/runtime.h"
#include "view/core/screen.h"

namespace view {

// The engine's lists, which every screen of the viewer works on.
using query::CitationList;
using query::kMaxCitations;
using query::TermLabels;

// The browse list's state for the whole run (view/retrieval/browse_list.h),
// shared by TERMENTRY and BROWSELIST.
struct BrowseState {
  // Record number in <base>.QUI of the current term (1-based); 0 after
  // letters that fit no index term.
  int32_t r = 0;
  // 0-based record index of the term on list row 1 of the last redraw.
  int32_t list_start = 0;
  // The last key TERMENTRY read.
  textbase::Key last{0, textbase::keycode::kNul};
};

inline constexpr std::string_view kProductName = "QUOR Desk";
// The release level the screens show: the package version, from the build.
inline constexpr std::string_view kReleaseLevel = QUOR_VERSION;

// The AND proximity when the program starts.
inline constexpr uint16_t kStartProximity = query::kStartProximity;

struct ViewState {
  ViewState(platform::Host& host, platform::Console& console)
      : rt(host), screen(rt, console), textbase(host) {}
  ViewState(const ViewState&) = delete;
  ViewState& operator=(const ViewState&) = delete;

  // ---- Host, stop path, screen.
  textbase::Runtime rt;   // the host, the file mode, the run timer
  Screen screen;          // screen.con is the console grid; screen.saved_break the
                          // Ctrl-Break state found at start

  // ---- Command line (set at start-up, read-only afterwards).
  std::string options;    // the second parameter in upper case, "" when absent
  bool browse = true;     // false with option B: term entry without the browse list
  bool follow = true;     // the follow flag; nothing changes it (option F has no effect)

  // ---- Command loop.
  bool keep_going = true;       // the continue flag; QUITQUESTION clears it
  int32_t pages_displayed = 0;  // +1 per screen page the viewer draws
  int32_t pages_printed = 0;    // +1 per citation report page printed
  bool bool_repeat = false;     // command B repeats the Boolean query while set
  // Labels of the text on view: "Term: " shows the first, marking and the
  // write, note and report functions read them all. Set by commands I, B,
  // D ({Document Scan}) and C ({User Citations}) before the viewer runs.
  TermLabels labels;
  // The phrases of the Boolean query on view (a textbase made by quor
  // build, query_language.h), marked with the labels; empty whenever
  // another command sets the labels.
  std::vector<std::vector<std::string>> phrases;
  // Shown on row 25 by the index term query for a term not in the index:
  // 3 up-arrows (character 24), " Term not in index ", 3 up-arrows.
  std::string not_in_index;

  // ---- The textbase (query/textbase.h): names, document table, hash
  // directory, and .QUD, .QUI, .QUL and .QUT open read-only from start-up
  // to the end, never written.
  query::Textbase textbase;

  // ---- Citation lists.
  // The citations of the term or query being viewed (command I fills it;
  // command D puts its one DOCLINE there).
  std::unique_ptr<CitationList> term_cits;
  // The user citations (user_citations.h for the operations). Entries may
  // name document 0 (the blank entry of an untagged citation) or a document
  // beyond the table when they came from a .QUC of another textbase; see
  // names_text_line() before turning one into a line address.
  std::unique_ptr<CitationList> user_cits;
  // Any stop after start-up saves a non-empty list to <base>.QUC first
  // (user_citations.h): set when the command loop begins, so that a stop
  // while the textbase is still being opened never writes the file.
  bool save_cits_on_stop = false;
  // A load or save of the list is under way.
  bool user_cits_busy = false;
  // Name under which <base>.QUC is written before it is renamed into place;
  // fixed when the command loop begins.
  std::string quc_temp_name;
  // The exit plan's save of the list (guard_user_citations): the records
  // as the list holds them, kept current by every list operation, and the
  // plan's action that writes them. Held (writing nothing) until the
  // command loop begins, while a load is under way, and after a failed save.
  std::unique_ptr<platform::PreparedFile> quc_on_exit;
  platform::ExitToken quc_save;
  // The notes file <base>.QUN could not be made at start-up (a read-only
  // folder or medium): the textbase is viewed, a note is refused on row 25.
  bool notes_refused = false;

  // ---- AND proximity (status_screen.h): the largest distance in lines at
  // which the Boolean AND takes two citations of a document as near.
  uint16_t and_proximity = kStartProximity;

  // ---- Term query and browse list.
  BrowseState browse_list;  // the browse list's position and last key (browse_list.h)

  // ---- Boolean query.

  // ---- Page viewer.

  // ---- Tagging, write mode and notes.

  // ---- Citation reports.
};

}  // namespace view
