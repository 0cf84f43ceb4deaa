#include "view/core/user_citations.h"

#include <vector>

#include "textbase/fileset.h"

namespace view {

namespace {

// Marks the list busy for the length of a load or save.
class BusyList {
 public:
  explicit BusyList(ViewState& st) : st_(st) { st_.user_cits_busy = true; }
  ~BusyList() { st_.user_cits_busy = false; }
  BusyList(const BusyList&) = delete;
  BusyList& operator=(const BusyList&) = delete;

 private:
  ViewState& st_;
};

// Entry i (from 1) of the exit plan's copy of the list.
void put_exit_entry(ViewState& st, int i, textbase::DOCLINE d) {
  if (!st.quc_on_exit) return;
  const size_t at = static_cast<size_t>(i - 1) * textbase::kDocLineSize;
  if (at + textbase::kDocLineSize > st.quc_on_exit->capacity()) return;  // room comes with arm_stop_save
  textbase::encode(d, st.quc_on_exit->bytes().data() + at);
}

void set_exit_count(ViewState& st, int count) {
  if (st.quc_on_exit) st.quc_on_exit->set_length(static_cast<size_t>(count) * textbase::kDocLineSize);
}

// The exit plan's copy made equal to the whole list.
void copy_list_for_exit(ViewState& st) {
  if (!st.quc_on_exit) return;
  const CitationList& list = *st.user_cits;
  for (int i = 1; i <= static_cast<int>(list.count); ++i) put_exit_entry(st, i, list.at[static_cast<size_t>(i)]);
  set_exit_count(st, list.count);
}

std::string temp_name_for_save(ViewState& st, const std::string& quc) {
  if (quc == quc_name_of(st.textbase.names.base) && !st.quc_temp_name.empty()) return st.quc_temp_name;
  return st.rt.host.temp_name_for(quc);
}

// Writes entries 1 to count of the list to `temp` as a new file of 4-byte
// records. Returns the first failure; a short write is error 101.
platform::ErrorCode write_list(ViewState& st, const std::string& temp) {
  const CitationList& list = *st.user_cits;
  std::vector<uint8_t> bytes(static_cast<size_t>(list.count) * textbase::kDocLineSize);
  for (int i = 1; i <= static_cast<int>(list.count); ++i)
    textbase::encode(list.at[static_cast<size_t>(i)], bytes.data() + static_cast<size_t>(i - 1) * textbase::kDocLineSize);
  platform::RecordFile f(st.rt.host);
  platform::ErrorCode e = f.create_new(temp, textbase::kDocLineSize);
  if (e != platform::kOk) return e;
  size_t done = 0;
  e = f.write_block(bytes.data(), list.count, done);
  if (e == platform::kOk && done < list.count) e = platform::kDiskWrite;
  platform::ErrorCode c = f.close();
  return e != platform::kOk ? e : c;
}

// The whole save, failures returned: the temporary file is written, then
// renamed over <name>.QUC; a failure removes the temporary file.
platform::ErrorCode save_list(ViewState& st, const std::string& quc) {
  std::string temp = temp_name_for_save(st, quc);
  textbase::SETREADWRITE(st.rt);
  platform::ErrorCode e = write_list(st, temp);
  if (e == platform::kOk) e = st.rt.host.rename(temp, quc);
  if (e != platform::kOk) st.rt.host.remove(temp);
  return e;
}

}  // namespace

std::string quc_name_of(std::string_view name) { return textbase::base_name_of(name) + ".QUC"; }

bool names_text_line(const textbase::DOCTABLE& docs, textbase::DOCLINE d) {
  if (d.doc < 1 || d.doc > docs.count) return false;
  return d.line >= 1 && d.line <= docs[d.doc].line_count;
}

UserCitsLoad LOADUSERCITS(ViewState& st, std::string_view name) {
  textbase::Runtime& rt = st.rt;
  CitationList& list = *st.user_cits;
  BusyList busy(st);
  // Until the list is whole again, a stop writes nothing: the file stays.
  if (st.quc_on_exit) st.quc_on_exit->hold(true);
  UserCitsLoad load;
  load.listed = list.capacity();
  list.count = 0;
  std::string quc = quc_name_of(name);
  if (!textbase::EXISTS(rt, quc)) return load;
  load.found = true;
  platform::RecordFile f(rt.host);
  textbase::SETREADONLY(rt);
  textbase::check(rt, f.open(quc, textbase::kDocLineSize, rt.open_mode()), f);
  textbase::SETREADWRITE(rt);
  uint64_t records = 0;
  textbase::check(rt, f.size(records), f);
  load.records = records > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(records);
  // The first record is read before the end is tested: a file without a
  // record is a read past its end.
  uint8_t buf[textbase::kDocLineSize];
  for (;;) {
    textbase::check(rt, f.read_record(buf), f);
    list.at[static_cast<size_t>(list.count) + 1] = textbase::decode_docline(buf);
    ++list.count;
    bool at_end = false;
    textbase::check(rt, f.eof(at_end), f);
    if (at_end) break;
    if (list.full()) {
      load.cut = true;
      break;
    }
  }
  textbase::check(rt, f.close(), f);
  copy_list_for_exit(st);
  if (st.quc_on_exit) st.quc_on_exit->hold(!st.save_cits_on_stop);
  return load;
}

std::string cut_load_message(std::string_view name, const UserCitsLoad& load) {
  return quc_name_of(name) + " holds " + std::to_string(load.records) + " citations: only the first " +
         std::to_string(load.listed) + " are loaded";
}

platform::ErrorCode SAVEUSERCITS(ViewState& st, std::string_view name) {
  if (st.user_cits->count == 0) return platform::kOk;
  BusyList busy(st);
  const std::string quc = quc_name_of(name);
  // A stop or signal that cuts this save short removes what it wrote.
  platform::ExitToken removal = st.rt.host.exit_plan().remove_file(st.rt.host.host_path_of(temp_name_for_save(st, quc)));
  platform::ErrorCode e = save_list(st, quc);
  if (e != platform::kOk && e != platform::kAccessDenied) {
    // The stop's own save is not tried after this one failed.
    if (st.quc_on_exit) st.quc_on_exit->hold(true);
    textbase::check(st.rt, e, quc);
  }
  return e;
}

void ADDUSERCIT(ViewState& st, textbase::DOCLINE d) {
  CitationList& list = *st.user_cits;
  if (list.full()) textbase::ERRORSTOP(st.rt, kUserCitsOverflow);
  // The entry is in place before the count shows it, for the exit plan.
  list.at[static_cast<size_t>(list.count) + 1] = d;
  ++list.count;
  put_exit_entry(st, list.count, d);
  set_exit_count(st, list.count);
}

void DROPUSERCIT(ViewState& st, textbase::DOCLINE d) {
  CitationList& list = *st.user_cits;
  for (int i = 1; i <= static_cast<int>(list.count); ++i)
    if (list.at[static_cast<size_t>(i)] == d) {
      list.at[static_cast<size_t>(i)] = kBlankCitation;
      put_exit_entry(st, i, kBlankCitation);
      return;
    }
}

void CLEARUSERCITS(ViewState& st) {
  st.user_cits->count = 0;
  set_exit_count(st, 0);
}

void guard_user_citations(ViewState& st) {
  if (st.quc_on_exit) return;
  st.quc_on_exit = std::make_unique<platform::PreparedFile>();
  st.quc_on_exit->hold(true);
  st.quc_save = st.rt.host.exit_plan().write_file(*st.quc_on_exit);
}

void arm_stop_save(ViewState& st) {
  platform::Host& host = st.rt.host;
  std::string quc = quc_name_of(st.textbase.names.base);
  // What a viewer killed outright left beside the file goes first.
  host.remove_stale_temps(quc);
  if (st.quc_temp_name.empty()) st.quc_temp_name = host.temp_name_for(quc);
  st.save_cits_on_stop = true;
  if (!st.quc_on_exit || !st.user_cits) return;
  st.quc_on_exit->hold(true);
  st.quc_on_exit->reserve(static_cast<size_t>(st.user_cits->capacity()) * textbase::kDocLineSize);
  if (!st.quc_on_exit->set_paths(host.host_path_of(host.temp_name_for(quc)), host.host_path_of(quc))) return;
  copy_list_for_exit(st);
  st.quc_on_exit->hold(false);
}

void disarm_stop_save(ViewState& st) {
  st.save_cits_on_stop = false;
  st.quc_save.cancel();
}

}  // namespace view
