#include "view/core/user_citations.h"

#include <vector>

#include "textbase/fileset.h"
#include "view/core/signal_save.h"

namespace view {

namespace {

// Marks the list busy for the length of a load or save, for the stop hook
// and the signal path.
class BusyList {
 public:
  BusyList(ViewState& st, void (*mark)(bool)) : st_(st), mark_(mark) {
    st_.user_cits_busy = true;
    mark_(true);
  }
  ~BusyList() {
    mark_(false);
    st_.user_cits_busy = false;
  }
  BusyList(const BusyList&) = delete;
  BusyList& operator=(const BusyList&) = delete;

 private:
  ViewState& st_;
  void (*mark_)(bool);
};

std::string temp_name_for_save(ViewState& st, const std::string& quc) {
  if (quc == quc_name_of(st.textbase.names.base) && !st.quc_temp_name.empty()) return st.quc_temp_name;
  return st.rt.host.temp_name_for(quc);
}

// Writes entries 1 to count of the list to `temp` as a new file of 4-byte
// records. Returns the first failure; a short write is error 101.
platform::ErrorCode write_list(ViewState& st, const std::string& temp) {
  const CitationList& list = *st.user_cits;
  std::vector<uint8_t> bytes(static_cast<size_t>(list.count) * textbase::kDocLineSize);
  for (int i = 1; i <= list.count; ++i)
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
  BusyList busy(st, set_signal_save_loading);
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
  return load;
}

std::string cut_load_message(std::string_view name, const UserCitsLoad& load) {
  return quc_name_of(name) + " holds " + std::to_string(load.records) + " citations: only the first " +
         std::to_string(load.listed) + " are loaded";
}

platform::ErrorCode SAVEUSERCITS(ViewState& st, std::string_view name) {
  if (st.user_cits->count == 0) return platform::kOk;
  BusyList busy(st, set_signal_save_saving);
  const std::string quc = quc_name_of(name);
  platform::ErrorCode e = save_list(st, quc);
  if (e != platform::kOk && e != platform::kAccessDenied) textbase::check(st.rt, e, quc);
  return e;
}

void ADDUSERCIT(ViewState& st, textbase::DOCLINE d) {
  CitationList& list = *st.user_cits;
  if (list.full()) textbase::ERRORSTOP(st.rt, kUserCitsOverflow);
  // The entry is in place before the count shows it, for the signal path.
  list.at[static_cast<size_t>(list.count) + 1] = d;
  ++list.count;
}

void DROPUSERCIT(ViewState& st, textbase::DOCLINE d) {
  CitationList& list = *st.user_cits;
  for (int i = 1; i <= list.count; ++i)
    if (list.at[static_cast<size_t>(i)] == d) {
      list.at[static_cast<size_t>(i)] = kBlankCitation;
      return;
    }
}

void CLEARUSERCITS(ViewState& st) { st.user_cits->count = 0; }

void guard_user_citations(ViewState& st) {
  ViewState* state = &st;
  st.rt.stop_hooks.push_back([state] {
    ViewState& s = *state;
    if (!s.save_cits_on_stop || s.user_cits_busy || !s.user_cits || s.user_cits->count == 0) return;
    // Quietly: the stop that is under way reports itself, and a failure
    // here must not start a second stop.
    set_signal_save_saving(true);
    s.user_cits_busy = true;
    save_list(s, quc_name_of(s.textbase.names.base));
  });
}

void arm_stop_save(ViewState& st) {
  std::string quc = quc_name_of(st.textbase.names.base);
  // What a viewer killed outright left beside the file goes first.
  st.rt.host.remove_stale_temps(quc);
  if (st.quc_temp_name.empty()) st.quc_temp_name = st.rt.host.temp_name_for(quc);
  st.save_cits_on_stop = true;
  if (!st.posix_host || !st.user_cits) return;
  platform::PosixHost& host = *st.posix_host;
  if (arm_signal_save(st.user_cits.get(), host.host_path_of(quc), host.host_path_of(host.temp_name_for(quc)),
                      host.host_path_of(st.quc_temp_name)))
    chain_end_signals();
}

}  // namespace view
