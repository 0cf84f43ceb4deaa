#include "query/textbase.h"

#include <span>

#include <optional>
#include <array>
#include <string>
#include <vector>

#include "query/textbase_check.h"
#include "textbase/allocate.h"
#include "textbase/records.h"

namespace query {

namespace {

void open_read_only(textbase::Runtime& rt, platform::RecordFile& f, const std::string& name, size_t record_size,
                    textbase::CallSite where = textbase::CallSite::here()) {
  textbase::check(rt, f.open(name, record_size, rt.open_mode()), f, where);
}

}  // namespace

void allocate_tables(textbase::Runtime& rt, Textbase& tb) {
  tb.docs = textbase::allocate<textbase::DOCTABLE>(rt);
  tb.hashdir = textbase::new_hashdir(rt);
}

void open_files(textbase::Runtime& rt, Textbase& tb, Check check) {
  const textbase::FileNames& n = tb.names;
  textbase::SETREADONLY(rt);
  open_read_only(rt, tb.qud, n.qud, textbase::kDocRecSize);
  open_read_only(rt, tb.qui, n.qui, textbase::kTermRecSize);
  open_read_only(rt, tb.qul, n.qul, textbase::kDocLineSize);
  {
    // Opened here so that a missing .QUQ stops in the order of the set;
    // LOADHASHDIR reads it later.
    platform::RecordFile quq(rt.host);
    open_read_only(rt, quq, n.quq, textbase::kHashDirSize);
    textbase::check(rt, quq.close(), quq);
  }
  open_read_only(rt, tb.qut, n.qut, textbase::kLineRecSize);
  textbase::SETREADWRITE(rt);
  // Files that do not belong together stop here, before anything is loaded
  // from them.
  if (check != Check::kCaller) check_textbase_files(rt, tb);
}

void load_tables(textbase::Runtime& rt, Textbase& tb, const LoadingShown& show, Check check) {
  tb.table_from_dtab = false;
  if (tb.table_from_record) {
    // The record is matched against the hash directory and the first and
    // last .QUD records, so it is read after the one and before the table.
    textbase::LOADHASHDIR(rt, *tb.hashdir, tb.names.quq);
    load_build_record(rt, tb);
    if (!load_table_from_record(tb)) textbase::LOADDOCS(rt, tb.qud, tb.names.qud, *tb.docs, show);
  } else {
    textbase::LOADDOCS(rt, tb.qud, tb.names.qud, *tb.docs, show);
    textbase::LOADHASHDIR(rt, *tb.hashdir, tb.names.quq);
  }
  if (check == Check::kStop) check_textbase_tables(rt, tb);
  if (check == Check::kStopButCitations)
    if (std::optional<TextbaseFault> fault = textbase_tables_fault_but_citations(rt, tb))
      textbase::ERRORSTOP(rt, textbase_fault_message(*fault, tb.names));
}

namespace {

// Leaves aside a record whose DTAB disagrees with the .QUD.
void drop_damaged_dtab(Textbase& tb) {
  tb.record.reset();
  tb.record_note = "damaged DTAB section";
  tb.rule = textbase::TermRule::quorcite();
  tb.unknown_rule = false;
  tb.table_from_dtab = false;
}

void close_files(Textbase& tb) {
  for (platform::RecordFile* f : {&tb.qud, &tb.qui, &tb.qul, &tb.qut})
    if (f->is_open()) f->close();
}

// True when every open file of the set is still the one its name leads to.
bool set_unchanged(Textbase& tb) {
  return tb.qud.still_named() && tb.qui.still_named() && tb.qul.still_named() && tb.qut.still_named();
}

}  // namespace

void open_and_load(textbase::Runtime& rt, Textbase& tb, const LoadingShown& show, Check check) {
  for (int attempt = 1;; ++attempt) {
    open_files(rt, tb, Check::kCaller);
    std::optional<TextbaseFault> fault = textbase_files_fault(rt, tb);
    if (!fault) {
      load_tables(rt, tb, show, Check::kCaller);
      auto tables_fault = [&] {
        return check == Check::kStopButCitations ? textbase_tables_fault_but_citations(rt, tb)
                                                 : textbase_tables_fault(rt, tb);
      };
      fault = tables_fault();
      // A table from DTAB that fails the check says nothing of the .QUD:
      // the record is damaged, and the .QUD is loaded and checked itself.
      if (fault && tb.table_from_dtab) {
        drop_damaged_dtab(tb);
        textbase::LOADDOCS(rt, tb.qud, tb.names.qud, *tb.docs, show);
        fault = tables_fault();
      }
    }
    const bool last = attempt == kOpenTries;
    // A set that agrees is taken when nothing was replaced under it, or when
    // it keeps being replaced (a writer that never rests).
    if (!fault && (last || set_unchanged(tb))) {
      if (!tb.table_from_record) load_build_record(rt, tb);
      // An index cut by a rule this program does not know is not read by
      // the wrong one.
      if (tb.unknown_rule && check != Check::kCaller)
        textbase::ERRORSTOP(rt, "QUOR textbase " + tb.names.base + " " + tb.record_note);
      return;
    }
    if (last) {
      if (check != Check::kCaller) textbase::ERRORSTOP(rt, textbase_fault_message(*fault, tb.names));
      return;
    }
    close_files(tb);
    rt.host.pause(kOpenPauseMs);
  }
}

namespace {

// The fingerprint of the set as opened (textbase::fingerprint_files over
// the open files): false when a file cannot be read.
bool open_set_fingerprint(Textbase& tb, textbase::Fingerprint& f) {
  if (tb.qut.bytes(f.qut) != platform::kOk || tb.qud.bytes(f.qud) != platform::kOk ||
      tb.qui.bytes(f.qui) != platform::kOk || tb.qul.bytes(f.qul) != platform::kOk || !tb.hashdir)
    return false;
  f.quq = textbase::kHashDirSize;
  uint64_t h = textbase::record_hash(tb.hashdir->bytes);
  const uint64_t docs = f.qud / textbase::kDocRecSize;
  std::array<uint8_t, textbase::kDocRecSize> rec;
  for (uint64_t r : {uint64_t{0}, docs == 0 ? 0 : docs - 1}) {
    if (docs == 0) break;
    if (tb.qud.seek(r) != platform::kOk || tb.qud.read_record(rec.data()) != platform::kOk) return false;
    h = textbase::record_hash(rec, h);
  }
  f.hash = h;
  return true;
}

}  // namespace

void load_build_record(textbase::Runtime& rt, Textbase& tb) {
  tb.record.reset();
  tb.record_note.clear();
  tb.rule = textbase::TermRule::quorcite();
  tb.unknown_rule = false;
  platform::Host& host = rt.host;
  const std::string name = tb.names.qub();
  // Looked for first, so that a DOS-made textbase costs no failed call.
  platform::FolderEntry entry;
  if (host.path_entry(name, entry) != platform::kOk) return;
  platform::Handle h = platform::kNoHandle;
  if (host.open(name, platform::OpenMode::ReadOnly, h) != platform::kOk) {
    tb.record_note = "cannot be read";
    return;
  }
  uint64_t size = 0;
  std::vector<uint8_t> bytes;
  platform::ErrorCode code = host.file_size(h, size);
  // A record is a few bytes a line: one past the line address's reach is
  // not one.
  if (code == platform::kOk && size > (uint64_t{1} << 34)) {
    host.close(h);
    tb.record_note = "not a build record";
    return;
  }
  // The record is decoded straight from a view of the file where the host
  // maps files (a large textbase's record is a megabyte), else read whole.
  const uint8_t* view = nullptr;
  std::span<const uint8_t> whole;
  if (code == platform::kOk && size > 0 && host.map_view(h, size, view) == platform::kOk) {
    whole = std::span<const uint8_t>(view, static_cast<size_t>(size));
  } else if (code == platform::kOk) {
    view = nullptr;
    bytes.resize(static_cast<size_t>(size));
    size_t done = 0;
    code = host.read(h, bytes.data(), bytes.size(), done);
    bytes.resize(done);
    whole = bytes;
  }
  host.close(h);
  if (code != platform::kOk) {
    tb.record_note = "cannot be read";
    return;
  }
  auto record = std::make_unique<textbase::BuildRecord>();
  std::string why;
  if (tb.view_record) {
    // The record shows its documents and line codes from the file's bytes,
    // which stay mapped (or read) while it lives.
    std::shared_ptr<const void> hold;
    if (view)
      hold = std::shared_ptr<const void>(view, [&host, size](const void* p) {
        host.unmap_view(static_cast<const uint8_t*>(p), size);
      });
    else
      hold = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    if (!view) whole = *static_cast<const std::vector<uint8_t>*>(hold.get());
    why = textbase::decode_build_record(
        hold, whole, *record,
        tb.sources_wanted ? textbase::RecordSources::kRead : textbase::RecordSources::kWhenNeeded);
    if (!why.empty()) record.reset();  // the view is given back at once
  } else {
    why = textbase::decode_build_record(whole, *record);
    if (view) host.unmap_view(view, size);
  }
  if (!why.empty()) {
    tb.record_note = why;
    return;
  }
  textbase::Fingerprint now;
  if (!open_set_fingerprint(tb, now) || !(now == record->bind)) {
    tb.record_note = "made for other files";
    return;
  }
  // A record that does not describe every document and line is of no use.
  if (record->documents() != now.qud / textbase::kDocRecSize || record->lines.lines != now.qut / textbase::kLineRecSize) {
    tb.record_note = "does not describe the files";
    return;
  }
  // The rule the index was cut with. A name this program does not know
  // leaves the record aside: the index cannot be read by its rule.
  std::optional<textbase::TermRule> rule = textbase::TermRule::named(record->rule_name());
  if (!rule) {
    tb.record_note = "names the term rule '" + std::string(record->rule_name()) + "', which this program does not know";
    tb.unknown_rule = true;
    return;
  }
  tb.rule = *rule;
  tb.record = std::move(record);
}

bool load_table_from_record(Textbase& tb) {
  if (!tb.record || !tb.record->table) return false;
  const textbase::DocSpans& spans = *tb.record->table;
  uint64_t bytes = 0;
  if (tb.qud.bytes(bytes) != platform::kOk) return false;
  const uint64_t docs = bytes / textbase::kDocRecSize;
  if (docs == 0 || docs > textbase::kFormatMaxDocuments) return false;
  auto damaged = [&tb] {
    drop_damaged_dtab(tb);
    return false;
  };
  if (spans.size() != docs) return damaged();
  // The first and last records, read as BIND's check read them: DTAB must
  // say what they say.
  std::array<textbase::DOCREC, 2> ends;
  std::array<uint8_t, textbase::kDocRecSize> rec;
  for (size_t k = 0; k < 2; ++k) {
    if (tb.qud.seek(k == 0 ? 0 : docs - 1) != platform::kOk || tb.qud.read_record(rec.data()) != platform::kOk)
      return false;
    ends[k] = textbase::decode_docrec(rec.data());
  }
  const textbase::DocSpan first = spans.front();
  const textbase::DocSpan last = spans.back();
  if (ends[0].first_line != static_cast<textbase::QUORADDR>(first.first_line) ||
      ends[0].line_count != first.line_count ||
      ends[1].first_line != static_cast<textbase::QUORADDR>(last.first_line) || ends[1].line_count != last.line_count)
    return damaged();
  textbase::DOCTABLE& table = *tb.docs;
  const int n = static_cast<int>(docs);
  table.make_room_for(n);
  // No names: a reader of the table from DTAB names documents by path.
  table.names.clear();
  for (int d = 1; d <= n; ++d) {
    textbase::DocEntry& e = table[d];
    const textbase::DocSpan span = spans[static_cast<size_t>(d - 1)];
    e.first_line = static_cast<textbase::QUORADDR>(span.first_line);
    e.line_count = span.line_count;
  }
  table.count = n;
  table.index();
  tb.table_from_dtab = true;
  return true;
}

void open_textbase(textbase::Runtime& rt, Textbase& tb, std::string_view base) {
  tb.names = textbase::SETNAMES(std::string(base));
  allocate_tables(rt, tb);
  open_and_load(rt, tb);
}

}  // namespace query
