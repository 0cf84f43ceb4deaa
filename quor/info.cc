#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "query/textbase_check.h"
#include "quor/batch.h"
#include "platform/cp437.h"
#include "quor/commands.h"
#include "quor/cut_notes.h"
#include "quor/freshness.h"
#include "quor/index_terms.h"
#include "quor/options.h"
#include "textbase/doctable.h"
#include "textbase/hashdir.h"
#include "textbase/limits.h"

namespace quor {

namespace {

constexpr std::string_view kUsage =
    "usage: quor info BASE\n"
    "\n"
    "Describes the textbase BASE: its documents, lines, pages, distinct terms\n"
    "and citations, the size of each file, the limits it needs (dos: it fits\n"
    "the DOS edition's; large: it needs QUOR_LIMITS=large), and whether its\n"
    "files belong together, as the viewer checks them at start. For a textbase\n"
    "made by quor build: the files it was built from that have changed, been\n"
    "removed or been added since.\n"
    "Exit status: 0 the files belong together, 1 they do not, 2 an error.\n";

// What the DOS limits cannot hold of a textbase, one reason each; empty when
// it fits them. And the terms whose count field is saturated: those of more
// than 65535 citations, and those of exactly 65535, which a build made
// before counts past 65535 were kept may have cut there.
struct IndexSurvey {
  std::vector<std::string> reasons;
  std::vector<std::pair<std::string, uint32_t>> over;  // past 65535, with the true count
  std::vector<std::string> at_ceiling;                 // exactly 65535
};

// Appends one "name: value" line with the values aligned: "lines" has 5 letters, so 6 spaces
// follow its colon and the value starts after 12 characters. A name of 11 or more letters still
// gets one space.
void field(std::string& out, std::string_view name, std::string_view value) {
  out.append(name);
  out.append(":");
  out.append(name.size() < 11 ? 11 - name.size() : 1, ' ');
  out.append(value);
  out.push_back('\n');
}

// Up to ten names of a list, then how many more.
template <class T, class Shown>
std::string some_of(const std::vector<T>& all, Shown shown) {
  constexpr size_t kShown = 10;
  std::string out;
  for (size_t i = 0; i < all.size() && i < kShown; ++i) out += (i == 0 ? "" : ", ") + shown(all[i]);
  if (all.size() > kShown) out += " and " + std::to_string(all.size() - kShown) + " more";
  return out;
}

// The DOS limits a textbase goes past: documents, the citations of one hash
// set (the first letter; QUORSORT's sort capacity), the citations of one
// term (the viewer's citation list); and the saturated counts.
IndexSurvey survey_index(BatchRun& run, uint64_t documents) {
  const textbase::Limits& dos = textbase::kDosLimits;
  IndexSurvey need;
  if (documents > static_cast<uint64_t>(dos.documents))
    need.reasons.push_back(std::to_string(documents) + " documents, more than " + std::to_string(dos.documents));
  std::array<uint64_t, 26> per_set{};
  uint32_t most = 0;
  std::string busiest;
  for_each_term(run.rt, run.tb.index(), "", [&](const textbase::TERMREC& r, uint32_t citations) {
    const char c = r.term[0];
    per_set[c >= 'A' && c <= 'Z' ? c - 'A' : 25] += citations;
    std::string_view t = textbase::term_text(r.term);
    t = t.substr(0, t.find(' '));
    if (citations > most) {
      most = citations;
      busiest = std::string(t);
    }
    if (citations > textbase::kSaturatedCount) need.over.emplace_back(std::string(t), citations);
    if (citations == textbase::kSaturatedCount) need.at_ceiling.emplace_back(t);
  });
  // The sets past the sort capacity, named when few, counted when many.
  std::vector<size_t> over;
  for (size_t s = 0; s < per_set.size(); ++s)
    if (per_set[s] > static_cast<uint64_t>(dos.sort_capacity)) over.push_back(s);
  if (!over.empty()) {
    const size_t fullest = *std::max_element(over.begin(), over.end(),
                                             [&](size_t a, size_t b) { return per_set[a] < per_set[b]; });
    const std::string capacity = " citations, more than " + std::to_string(dos.sort_capacity);
    if (over.size() == 1)
      need.reasons.push_back("hash set " + std::string(1, static_cast<char>('A' + fullest)) + " holds " +
                             std::to_string(per_set[fullest]) + capacity);
    else
      need.reasons.push_back(std::to_string(over.size()) + " hash sets hold more than " +
                             std::to_string(dos.sort_capacity) + " citations (set " +
                             std::string(1, static_cast<char>('A' + fullest)) + " " + std::to_string(per_set[fullest]) +
                             ")");
  }
  if (most > static_cast<uint32_t>(dos.citation_list))
    need.reasons.push_back("the term " + busiest + " has " + std::to_string(most) + " citations, more than " +
                           std::to_string(dos.citation_list));
  return need;
}

// What the build record says of the textbase (a DOS-made one has none,
// and no line says so).
std::string record_text(const query::Textbase& tb) {
  if (tb.record) return tb.names.qub() + " (made by quor build; term rule " + std::string(tb.record->rule_name()) + ")";
  return tb.names.qub() + " ignored: " + tb.record_note + "; read by the DOS rules";
}

// At most this many files are named for each kind of change.
constexpr size_t kNamedFiles = 5;

std::string some_paths(const std::vector<std::string>& paths) {
  std::string out;
  for (size_t i = 0; i < paths.size() && i < kNamedFiles; ++i) {
    if (i > 0) out += ", ";
    out += platform::printable_name(paths[i]);
  }
  if (paths.size() > kNamedFiles) out += " and " + std::to_string(paths.size() - kNamedFiles) + " more";
  return out;
}

// The sources as the build read them against the files now: a count, then
// the first few of each kind by name.
void freshness_fields(std::string& t, const Freshness& f, const std::string& base) {
  std::string value = std::to_string(f.files) + (f.files == 1 ? " file" : " files");
  if (f.up_to_date()) {
    value += ", as the build read them";
  } else {
    std::vector<std::string> parts;
    if (!f.changed.empty()) parts.push_back(std::to_string(f.changed.size()) + " changed");
    if (!f.removed.empty()) parts.push_back(std::to_string(f.removed.size()) + " removed");
    if (!f.added.empty()) parts.push_back(std::to_string(f.added.size()) + " added");
    value += "; ";
    for (size_t i = 0; i < parts.size(); ++i) value += (i > 0 ? ", " : "") + parts[i];
    value += " since the build (quor build " + base + " brings it up to date)";
  }
  if (!f.walk_error.empty()) value += "; the build's PATHs cannot be walked again: " + f.walk_error;
  field(t, "sources", value);
  if (!f.changed.empty()) field(t, "changed", some_paths(f.changed));
  if (!f.removed.empty()) field(t, "removed", some_paths(f.removed));
  if (!f.added.empty()) field(t, "added", some_paths(f.added));
}

}  // namespace

int info_main(platform::Host& host, Args args) {
  CommandLine cl = parse_command_line(args, {});
  if (cl.help) return show_usage(kUsage);
  if (!cl.error.empty()) return usage_error("info", cl.error, kUsage);
  if (cl.operands.size() != 1)
    return usage_error("info", cl.operands.empty() ? "the textbase BASE is missing" : "one BASE only", kUsage);

  BatchRun run(host, "info");
  textbase::Runtime& rt = run.rt;
  query::Textbase& tb = run.tb;
  open_batch_textbase(run, cl.operands[0], OpenDepth::kUnchecked);
  const textbase::FileNames& n = tb.names;

  const uint64_t qut = query::bytes_of(rt, n.qut), qud = query::bytes_of(rt, n.qud), qui = query::bytes_of(rt, n.qui),
                 qul = query::bytes_of(rt, n.qul), quq = query::bytes_of(rt, n.quq);
  const uint64_t documents = qud / textbase::kDocRecSize, lines = qut / textbase::kLineRecSize,
                 terms = qui / textbase::kTermRecSize, citations = qul / textbase::kDocLineSize;

  // The viewer's start-up check, in its two steps; the tables are loaded
  // only from files that passed the first.
  std::optional<query::TextbaseFault> fault = query::textbase_files_fault(rt, tb);
  std::optional<uint64_t> pages;
  if (!fault) {
    // The opening loaded the tables from files that passed the first step.
    fault = query::textbase_tables_fault(rt, tb);
    uint64_t p = 0;
    for (int d = 1; d <= tb.docs->count; ++d)
      p += (static_cast<uint64_t>((*tb.docs)[d].line_count) + textbase::kPageLines - 1) / textbase::kPageLines;
    pages = p;
  }

  Output out(host);
  std::string& t = out.text();
  field(t, "textbase", n.base);
  field(t, "documents", std::to_string(documents));
  field(t, "lines", std::to_string(lines));
  field(t, "pages", pages ? std::to_string(*pages) : "unknown");
  field(t, "terms", std::to_string(terms));
  field(t, "citations", std::to_string(citations));
  for (const auto& [name, bytes] : {std::pair{&n.qut, qut}, std::pair{&n.qud, qud}, std::pair{&n.qui, qui},
                                    std::pair{&n.qul, qul}, std::pair{&n.quq, quq}})
    field(t, "file", *name + " " + std::to_string(bytes) + " bytes");
  if (!fault || *fault > query::TextbaseFault::kCitationsOfTerms) {
    IndexSurvey need = survey_index(run, documents);
    std::string value = need.reasons.empty() ? "dos" : "large";
    for (size_t i = 0; i < need.reasons.size(); ++i) value += (i == 0 ? " (" : "; ") + need.reasons[i];
    if (!need.reasons.empty()) value += ")";
    field(t, "limits", value);
    if (!need.over.empty())
      field(t, "counts",
            std::to_string(need.over.size()) + (need.over.size() == 1 ? " term has" : " terms have") +
                " more than 65535 citations, all indexed (the DOS edition reads the first 65535 of each): " +
                some_of(need.over, [](const auto& o) { return o.first + " " + std::to_string(o.second); }));
    // A textbase with a build record was built keeping every citation: a
    // term of exactly 65535 has exactly that many.
    if (!need.at_ceiling.empty() && !tb.record)
      field(t, "maybe cut",
            std::to_string(need.at_ceiling.size()) + (need.at_ceiling.size() == 1 ? " term has" : " terms have") +
                " exactly 65535 citations and may have been cut there by an older build: " +
                some_of(need.at_ceiling, [](const std::string& n) { return n; }) +
                "; a rebuild with this version keeps all their citations");
  } else {
    field(t, "limits", "unknown");
  }
  if (tb.record || !tb.record_note.empty()) field(t, "record", record_text(tb));
  if (tb.record && tb.record->cuts)
    for (const CutNote& note : cut_notes(*tb.record->cuts, true)) field(t, "cut", count_text(static_cast<int64_t>(note.count)) + " " + note.text);
  if (tb.record) freshness_fields(t, check_freshness(run.real, *tb.record, n), n.base);
  field(t, "files",
        fault ? "do not belong together: " + query::textbase_fault_message(*fault, n) : std::string("belong together"));
  return fault ? 1 : 0;
}

}  // namespace quor
