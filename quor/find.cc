#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "query/boolean_query.h"
#include "query/citation_list.h"
#include "query/term_lookup.h"
#include "quor/batch.h"
#include "quor/citation_lines.h"
#include "quor/commands.h"
#include "quor/find_query.h"
#include "quor/line_marks.h"
#include "quor/line_reader.h"
#include "quor/options.h"
#include "quor/prefix_citations.h"
#include "textbase/doctable.h"

namespace quor {

namespace {

constexpr std::string_view kUsage =
    "usage: quor find [OPTIONS] BASE QUERY...\n"
    "\n"
    "Runs a Boolean query on the textbase BASE, with the syntax of the\n"
    "viewer's command B, and prints each citation as NAME:LINE:text, in the\n"
    "viewer's order. Terms joined by space & + . _ must stand within the AND\n"
    "proximity in lines of each other; , ; | separate alternatives; a term\n"
    "ending in * stands for every index term that begins with it.\n"
    "\n"
    "Options:\n"
    "  -p N, --proximity=N      the AND proximity in lines (default 1)\n"
    "  -c, --count              print only the number of citations\n"
    "  -l, --files-with-matches print each matching document's name once\n"
    "  --color=WHEN             mark the query's terms: auto (on a terminal,\n"
    "                           unless NO_COLOR is set), always or never\n"
    "\n"
    "Exit status: 0 something matched, 1 nothing did, 2 an error.\n";

constexpr OptionSpec kOptions[] = {
    {'p', "proximity", true},
    {'c', "count", false},
    {'l', "files-with-matches", false},
    {0, "color", true},
};

enum class Answer { kLines, kCount, kNames };

struct FindOptions {
  Answer answer = Answer::kLines;
  uint16_t proximity = query::kStartProximity;
  bool colour = false;
};

// The options, or the reason they are refused.
std::string read_options(platform::Host& host, const CommandLine& cl, FindOptions& o) {
  if (cl.has("count") && cl.has("files-with-matches")) return "-c and -l cannot go together";
  if (cl.has("count")) o.answer = Answer::kCount;
  if (cl.has("files-with-matches")) o.answer = Answer::kNames;
  if (const std::string* p = cl.last("proximity")) {
    if (p->empty() || p->size() > 5 || p->find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(*p) > 65535)
      return "the proximity is a number of lines from 0 to 65535, not '" + *p + "'";
    o.proximity = static_cast<uint16_t>(std::stoul(*p));
  }
  std::string when = cl.last("color") ? *cl.last("color") : "auto";
  if (when == "always")
    o.colour = true;
  else if (when == "never")
    o.colour = false;
  else if (when == "auto")
    o.colour = host.out_is_terminal() && host.setting("NO_COLOR").empty();
  else
    return "--color is auto, always or never, not '" + when + "'";
  return {};
}

std::string_view trimmed_name(const textbase::DocEntry& e) {
  std::string_view n = e.name_view();
  size_t end = n.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : n.substr(0, end + 1);
}

void print_lines(BatchRun& run, const query::CitationList& result, const query::TermLabels& labels, bool colour) {
  query::Textbase& tb = run.tb;
  uint64_t lines = 0;
  textbase::check(run.rt, tb.qut.size(lines), tb.qut);
  LineReader reader(run.rt, tb.qut, lines);
  const textbase::DOCTABLE& docs = *tb.docs;
  Output out(run.real);
  for (uint32_t i = 1; i <= result.count; ++i) {
    const textbase::DOCLINE d = result.at[i];
    if (d.doc < 1 || d.doc > docs.count) continue;  // names no document of the table
    const textbase::DocEntry& doc = docs[d.doc];
    const textbase::QUORADDR a = textbase::ADDROF(docs, d);
    const textbase::LINEREC line = reader.line(a);
    if (colour) {
      // The next line of the document, where the viewer looks for the rest
      // of a term split at the line's end.
      textbase::LINEREC next;
      if (d.line < doc.line_count) next = reader.line(a + 1);
      LineMarks marks = marks_of_line(run.rt, line, next, labels);
      append_citation_line(out.text(), trimmed_name(doc), d.line, line, &marks);
    } else {
      append_citation_line(out.text(), trimmed_name(doc), d.line, line, nullptr);
    }
    out.maybe_flush();
  }
}

void print_names(BatchRun& run, const query::CitationList& result) {
  const textbase::DOCTABLE& docs = *run.tb.docs;
  std::vector<bool> shown(static_cast<size_t>(docs.count) + 1);
  Output out(run.real);
  for (uint32_t i = 1; i <= result.count; ++i) {
    const uint16_t doc = result.at[i].doc;
    if (doc < 1 || doc > docs.count || shown[doc]) continue;
    shown[doc] = true;
    out.text().append(utf8_of(trimmed_name(docs[doc])));
    out.text().push_back('\n');
  }
}

}  // namespace

int find_main(platform::Host& host, Args args) {
  CommandLine cl = parse_command_line(args, kOptions);
  if (cl.help) return show_usage(kUsage);
  if (!cl.error.empty()) return usage_error("find", cl.error, kUsage);
  if (cl.operands.size() < 2)
    return usage_error("find", cl.operands.empty() ? "the textbase BASE is missing" : "the QUERY is missing", kUsage);
  FindOptions o;
  if (std::string why = read_options(host, cl, o); !why.empty()) return usage_error("find", why, kUsage);
  FindQueryResult q = make_find_query(Args(cl.operands).subspan(1));
  if (!q.query) return command_error("find", "bad query: " + q.error, 2);

  BatchRun run(host, "find");
  open_batch_textbase(run, cl.operands[0], o.answer == Answer::kCount ? OpenDepth::kHashDir : OpenDepth::kTables);

  // The result as large as memory allows, as the viewer's with the large
  // limits; each term takes part with all its citations.
  std::unique_ptr<query::CitationList> result = query::new_growing_citation_list(run.rt);
  const query::IndexFiles index = run.tb.index();
  // Each term's citations: an ordinary term's from the index, as the viewer
  // takes them; a term ending in '*' stands for all terms with its prefix.
  // Terms of exactly 65535 citations are named: an older build may have cut
  // them there.
  std::vector<std::string> maybe_cut;
  query::TermSource source = [&run, &index, &maybe_cut](const textbase::Term& term, query::CitationList& list) {
    std::optional<std::string> prefix = prefix_term(term);
    query::TermCitations found =
        prefix ? prefix_citations(run.rt, run.tb, *prefix, list) : query::QUORTERM(run.rt, index, term, list);
    if (found.maybe_cut_at_build) {
      std::string_view t = textbase::term_text(term);
      std::string name(t.substr(0, t.find(' ')));
      if (std::find(maybe_cut.begin(), maybe_cut.end(), name) == maybe_cut.end()) maybe_cut.push_back(name);
    }
    return found;
  };
  query::QueryOutcome outcome = query::EVALQUERY(run.rt, q.query->table, o.proximity, *result, source);
  for (const std::string& name : maybe_cut)
    command_error("find",
                  "warning: " + (name.back() == '*' ? "a term of " + name : name) +
                      " has exactly 65535 citations, where builds of older versions cut a term's list: it may"
                      " be cut; rebuilding the textbase makes it whole",
                  0);
  if (outcome.over_limit)
    return command_error("find",
                         "more than " + std::to_string(result->count) +
                             " citations match, more than memory holds: narrow the query",
                         2);
  if (outcome.cut)
    command_error("find",
                  "warning: a term has more than " + std::to_string(result->capacity()) +
                      " citations; only its first ones took part",
                  0);

  switch (o.answer) {
    case Answer::kCount: {
      Output out(run.real);
      out.text() = std::to_string(result->count) + "\n";
      break;
    }
    case Answer::kNames:
      print_names(run, *result);
      break;
    case Answer::kLines:
      print_lines(run, *result, q.query->labels, o.colour);
      break;
  }
  return result->count > 0 ? 0 : 1;
}

}  // namespace quor
