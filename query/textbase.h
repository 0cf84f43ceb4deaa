// An open textbase as the query engine reads it: the document table and
// the hash directory in memory, and <base>.QUD, .QUI, .QUL and .QUT open
// read-only as record files (record sizes 1698, 22, 4 and 82). The viewer
// holds one in its run state; a batch program holds one of its own. Nothing
// here knows a screen.
//
// Opening is three steps, so that a program can do its own work between
// them (the viewer loads the user citations before the files are opened
// and makes the notes file before the tables are loaded):
//   allocate_tables   the document table and the hash directory, on the
//                     heap (a heap that cannot supply them is the run-time
//                     error stop 203);
//   open_files        .QUD, .QUI, .QUL, .QUQ and .QUT read-only, in that
//                     order (a missing one is the run-time error stop;
//                     .QUQ is closed again), then check_textbase_files;
//   load_tables       LOADDOCS and LOADHASHDIR, then check_textbase_tables.
// open_textbase does the three in a row. Files that do not belong together
// are the error stops of textbase_check.h, naming the file.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/host.h"
#include "platform/record_file.h"
#include "textbase/build_record.h"
#include "query/index_reader.h"
#include "textbase/doctable.h"
#include "textbase/fileset.h"
#include "textbase/hashdir.h"
#include "textbase/runtime.h"

namespace query {

struct Textbase {
  explicit Textbase(platform::Host& host) : qud(host), qui(host), qul(host), qut(host) {}
  Textbase(const Textbase&) = delete;
  Textbase& operator=(const Textbase&) = delete;

  textbase::FileNames names;                   // SETNAMES of the base name
  std::unique_ptr<textbase::DOCTABLE> docs;    // loaded from .QUD
  std::unique_ptr<textbase::HashDir> hashdir;  // the whole of .QUQ
  // Open read-only once opened; never written. Readers move the positions
  // freely.
  platform::RecordFile qud, qui, qul, qut;
  // The rule the index was cut with: QUORCITE's unless the build record
  // names another.
  textbase::TermRule rule;

  // The build record of a textbase made by quor build, once
  // load_build_record has found one that belongs to these files; nullptr
  // for a DOS-made textbase (read by the DOS rules, exactly) and for one
  // whose record is damaged or belongs to other files, and then
  // `record_note` says why ("damaged DOCS section", "made for other files").
  std::unique_ptr<textbase::BuildRecord> record;
  std::string record_note;
  // Set before opening by a reader on one thread that reads few documents
  // of the record (quor find): the record then shows its documents and line
  // codes from the file's bytes instead of copying them all.
  bool view_record = false;
  // Cleared before opening, with view_record, by a reader that names no
  // document's path (quor find -c): the record's DOCS is then read only
  // when reading lines needs it (textbase::RecordSources::kWhenNeeded).
  bool sources_wanted = true;
  // Set before opening by a reader that needs of the document table only
  // each document's first line and line count (quor find, quor terms): the
  // record is read before the table, and a record that belongs to these
  // files and has DTAB gives the table instead of every .QUD record. The
  // table's names are then blank but for the first and last document's.
  bool table_from_record = false;
  // The table was taken from the record's DTAB (load_table_from_record).
  bool table_from_dtab = false;
  // The record names a term rule this program does not know (record_note
  // says which): the index is not read.
  bool unknown_rule = false;

  // The index as the lookups read it (index_reader.h).
  IndexFiles index() { return IndexFiles{hashdir.get(), &qui, &qul, rule}; }
};

// Called as LOADDOCS loads the documents, with the name of the last one
// loaded so far (the viewer shows "Loading " and the name).
using LoadingShown = std::function<void(std::string_view)>;

// Whether a step ends with its check of textbase_check.h (the error stop on
// a fault), or leaves the check to the caller (quor info reports a fault
// instead of stopping).
// kStopButCitations: the stop, but the pass over every citation of the
// index is left to a caller that checks the citations it uses.
enum class Check { kStop, kCaller, kStopButCitations };

void allocate_tables(textbase::Runtime& rt, Textbase& tb);
// tb.names must be set.
void open_files(textbase::Runtime& rt, Textbase& tb, Check check = Check::kStop);
void load_tables(textbase::Runtime& rt, Textbase& tb, const LoadingShown& show = {}, Check check = Check::kStop);

// open_files and load_tables as one step that sees one whole set: files
// that disagree, or a set whose files were replaced while it was being
// opened (a rebuild renaming its new files into place), are closed and
// opened again, up to kOpenTries times a short pause apart (a tenth of a
// second in all), before the check's stop (`check` as for load_tables;
// with Check::kCaller the last opening is left as it is for the caller's
// own check). A textbase that stays as it is opens at the first try.
inline constexpr int kOpenTries = 6;
inline constexpr unsigned kOpenPauseMs = 20;
void open_and_load(textbase::Runtime& rt, Textbase& tb, const LoadingShown& show = {}, Check check = Check::kStop);

// Reads <base>.QUB when there is one and keeps it in tb.record when it
// decodes and its BIND matches the files as opened (their sizes, the hash
// directory loaded and the first and last document records read through
// the open .QUD, so a record put in place by a rebuild after the set was
// opened does not match it); open_and_load ends with it. else tb.record stays empty
// and tb.record_note says why. Never stops: a record that cannot be read
// only means the DOS rules.
void load_build_record(textbase::Runtime& rt, Textbase& tb);

// Fills tb.docs from tb.record's DTAB; true when it did. False, with the
// table untouched, when there is no record or no DTAB, or the .QUD has no
// document or more than a DOCLINE can number (LOADDOCS then reads it as
// ever). A DTAB whose count is not that of the .QUD records, or whose first
// or last entry is not the first or last .QUD record (the two that BIND's
// hash covers), makes the record damaged: it is dropped, with record_note
// "damaged DTAB section", as a record that does not decode is. A table
// from DTAB that fails the opening check is dropped the same way by
// open_and_load, and the .QUD loaded and checked instead.
bool load_table_from_record(Textbase& tb);

// Sets tb.names to SETNAMES(base) and opens the textbase read-only: the
// three steps above (the last two by open_and_load). A missing <base>.QUT is the run-time error stop like
// any other missing file (the viewer checks it first with its own message).
void open_textbase(textbase::Runtime& rt, Textbase& tb, std::string_view base);

}  // namespace query
