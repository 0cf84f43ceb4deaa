// The user citations: the list of DOCLINEs the user tags in the page viewer
// "for review", shown together by command C, and kept across runs in the
// file <name>.QUC.
//
// <name>.QUC is a file of 4-byte records (DOCLINE, little-endian), one per
// entry in list order, no header. The name is a base name, or QUOR for the
// initial list in the current directory, followed by ".QUC".
//
// Guarantees:
//   - The list never holds more than 4096 entries: a longer file is loaded
//     up to its 4096th record (the result says the rest was left out), and
//     the 4097th tag is the error stop "Maximum # user citations exceeded.".
//   - Entries are kept as they are, whatever they name: the blank entry
//     (document 0, line 0) of an untagged citation, or a document beyond
//     the document table when a .QUC came from another textbase. Nothing
//     here reads the tables; a reader of the text checks names_text_line()
//     before it turns an entry into a line address.
//   - SAVEUSERCITS replaces <name>.QUC in one step: the records go to a
//     temporary file in the same directory, which is renamed over the old
//     file only when it is complete, so a full disk or a stop part-way
//     leaves the old file whole. A refused file is reported by the caller;
//     any other failure is the run-time error stop.
//   - Any stop of the program after start-up, and any signal that ends it,
//     saves a non-empty list to <base>.QUC first (see guard_user_citations),
//     except a stop in the middle of a load, or after a save that failed,
//     which saves nothing; a crash saves nothing either.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "textbase/doctable.h"
#include "textbase/records.h"
#include "view/core/view_state.h"

namespace view {

// The entry that takes the place of an untagged citation.
inline constexpr textbase::DOCLINE kBlankCitation{0, 0};

inline constexpr std::string_view kUserCitsOverflow = "Maximum # user citations exceeded.";

// "<name>.QUC", the name cut to 64 characters first.
std::string quc_name_of(std::string_view name);

// True when the citation is a line of the text: its document is 1 to the
// document count and its line 1 to that document's line count. The blank
// entry and entries of another textbase are not.
bool names_text_line(const textbase::DOCTABLE& docs, textbase::DOCLINE d);

struct UserCitsLoad {
  bool found = false;     // <name>.QUC existed
  uint32_t records = 0;   // whole records in the file
  bool cut = false;       // more than the list holds: only the first ones were loaded
  int listed = 4096;      // what the list holds (4096, or 65535 with the large limits)
};

// Empties the list, then appends every record of <name>.QUC when that file
// exists (up to 4096). A file that cannot be opened or read, or that holds
// no record, is the run-time error stop.
UserCitsLoad LOADUSERCITS(ViewState& st, std::string_view name);

// The row-25 text for a load that was cut, such as
// "BOOKS.QUC holds 5000 citations: only the first 4096 are loaded".
std::string cut_load_message(std::string_view name, const UserCitsLoad& load);

// With entries in the list, writes them to <name>.QUC (replacing it in one
// step); with none, does nothing and leaves any file as it is. A file that
// may not be written (a read-only folder or file: kAccessDenied) comes back
// for the caller to report; any other failure is the run-time error stop.
platform::ErrorCode SAVEUSERCITS(ViewState& st, std::string_view name);

// Appends the citation; the 4097th is the error stop kUserCitsOverflow
// (the 4096 entries are saved by the stop, as on every stop).
void ADDUSERCIT(ViewState& st, textbase::DOCLINE d);

// The first entry equal to the citation becomes the blank entry; the count
// stays. Nothing happens when none is equal.
void DROPUSERCIT(ViewState& st, textbase::DOCLINE d);

// Count 0; the entries and the file are left as they are.
void CLEARUSERCITS(ViewState& st);

// ---- Saving on a stop.

// Registers the save of the list in the host's exit plan: a prepared file
// (st.quc_on_exit) whose bytes the list operations here keep equal to the
// list, written to a temporary file and renamed over <base>.QUC. Call it
// before anything else registers an action (the terminal restore in
// particular), so that the file is written before the terminal is put back
// and the message shown. It saves nothing until arm_stop_save().
void guard_user_citations(ViewState& st);

// From now on every way out saves a non-empty list to <base>.QUC. Called
// when the command loop begins, after the terminal is set up; `st.textbase.names`
// must be set.
void arm_stop_save(ViewState& st);

// The normal end has saved the list: the exit plan's save is taken out.
void disarm_stop_save(ViewState& st);

}  // namespace view
