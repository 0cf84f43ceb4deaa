#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "query/boolean_query.h"
#include "query/citation_list.h"
#include "query/query_eval.h"
#include "query/rank.h"
#include "query/term_lookup.h"
#include "quor/batch.h"
#include "platform/cp437.h"
#include "quor/citation_lines.h"
#include "quor/citation_source.h"
#include "quor/commands.h"
#include "quor/find_query.h"
#include "quor/word_notes.h"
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
    "Runs a query on the textbase BASE and prints each line it cites as\n"
    "PATH:LINE:text, in the order of the viewer's command B. On a textbase made\n"
    "by quor build, PATH is the file's path (relative to the current folder when\n"
    "the file is below it) and LINE its line, a line wrapped into several is\n"
    "printed once, whole, and a file changed since the build is noted once on\n"
    "standard error; on one made by the DOS programs, the document's name and\n"
    "its line within the document.\n"
    "\n"
    "The query (the words of QUERY joined by spaces):\n"
    "  lamp winter       both words within the AND proximity in lines of each\n"
    "                    other (also lamp&winter, lamp+winter, lamp AND winter);\n"
    "                    the lines of the first word are printed\n"
    "  lamp, bread       the lines of each group, one group after the other\n"
    "                    (also lamp;bread, lamp|bread, lamp OR bread)\n"
    "  lamp -winter      the lines of lamp with no winter within the proximity\n"
    "                    (also lamp NOT winter); an exclusion applies to its\n"
    "                    group, and a group must hold a term to look for\n"
    "  '\"spin lock\"'     the lines where the words follow one another in the\n"
    "                    text (over a line end too); any word may stand in a\n"
    "                    phrase, also one the index leaves out (the, a, to)\n"
    "  harb*             every index term that begins with harb\n"
    "  (lamp, candle) -wind   parentheses group; AND binds tighter than OR\n"
    "AND, OR and NOT are operators only in capitals; in lower case they are\n"
    "words. Letters may be in either case; a hyphen inside a word is dropped\n"
    "(e-mail is EMAIL). Quote what the shell would take: | ; & ( ) \" and\n"
    "a word that begins with '-' (or give the query after --).\n"
    "\n"
    "Options:\n"
    "  -p N, --proximity=N      the AND proximity in lines (default 1)\n"
    "  -c, --count              print only the number of citations\n"
    "  -l, --files-with-matches print each matching file's path once\n"
    "  -A N, --after-context=N  print N lines after each cited line\n"
    "  -B N, --before-context=N print N lines before each cited line\n"
    "  -C N, --context=N        print N lines before and after; context lines\n"
    "                           are PATH-LINE-text, groups apart are split\n"
    "                           by a line '--'; each line once, in text order\n"
    "  --rank                   print the matching documents, most relevant\n"
    "                           first (BM25): SCORE LINES PATH:LINE:best line\n"
    "  --top N                  with --rank, only the first N documents\n"
    "  --json                   one JSON object per line: per citation (per\n"
    "                           document with --rank)\n"
    "  --color=WHEN             mark the query's terms and phrases: auto (on a\n"
    "                           terminal, unless NO_COLOR is set), always or never\n"
    "\n"
    "Examples:\n"
    "  quor find DOCS 'spin lock'           SPIN near LOCK\n"
    "  quor find DOCS '\"spin lock\" -irq'    the phrase, with no IRQ near it\n"
    "  quor find DOCS 'warranty OR license'\n"
    "  quor find --rank --top 10 DOCS memory barrier\n"
    "  quor find -C 2 --json DOCS '\"page fault\"'\n"
    "\n"
    "Exit status: 0 something matched, 1 nothing did, 2 an error.\n";

constexpr OptionSpec kOptions[] = {
    {'p', "proximity", true},       {'c', "count", false},         {'l', "files-with-matches", false},
    {0, "color", true},             {'A', "after-context", true},  {'B', "before-context", true},
    {'C', "context", true},         {0, "rank", false},            {0, "top", true},
    {0, "json", false},
};

enum class Answer { kLines, kCount, kNames, kRanked };

struct FindOptions {
  Answer answer = Answer::kLines;
  uint16_t proximity = query::kStartProximity;
  bool colour = false;
  bool json = false;
  uint32_t before = 0, after = 0;
  bool context = false;
  size_t top = 0;
};

// A number of lines or documents: digits only, at most `max`.
bool read_count(const std::string& text, uint64_t max, uint64_t& out) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoull(text);
  return out <= max;
}

// The options, or the reason they are refused.
std::string read_options(platform::Host& host, const CommandLine& cl, FindOptions& o) {
  if (cl.has("count") && cl.has("files-with-matches")) return "-c and -l cannot go together";
  if (cl.has("rank") && (cl.has("count") || cl.has("files-with-matches")))
    return std::string("--rank and ") + (cl.has("count") ? "-c" : "-l") + " cannot go together";
  if (cl.has("count")) o.answer = Answer::kCount;
  if (cl.has("files-with-matches")) o.answer = Answer::kNames;
  if (cl.has("rank")) o.answer = Answer::kRanked;
  if (const std::string* p = cl.last("proximity")) {
    uint64_t n = 0;
    if (!read_count(*p, 65535, n)) return "the proximity is a number of lines from 0 to 65535, not '" + *p + "'";
    o.proximity = static_cast<uint16_t>(n);
  }
  if (const std::string* t = cl.last("top")) {
    uint64_t n = 0;
    if (!cl.has("rank")) return "--top goes with --rank";
    if (!read_count(*t, 65535, n) || n == 0) return "--top is a number of documents from 1 to 65535, not '" + *t + "'";
    o.top = static_cast<size_t>(n);
  }
  // Later context options override earlier ones, as grep's do.
  for (const ParsedOption& opt : cl.options) {
    std::string_view name = opt.spec->long_name;
    if (name != "after-context" && name != "before-context" && name != "context") continue;
    uint64_t n = 0;
    if (!read_count(opt.value, 65535, n))
      return "the context is a number of lines from 0 to 65535, not '" + opt.value + "'";
    if (name != "before-context") o.after = static_cast<uint32_t>(n);
    if (name != "after-context") o.before = static_cast<uint32_t>(n);
    o.context = true;
  }
  if (o.context && o.answer != Answer::kLines)
    return "the context options go only with the lines (not with -c, -l or --rank)";
  o.json = cl.has("json");
  std::string when = cl.last("color") ? *cl.last("color") : "auto";
  if (when == "always")
    o.colour = true;
  else if (when == "never")
    o.colour = false;
  else if (when == "auto")
    o.colour = host.out_is_terminal() && host.setting("NO_COLOR").empty();
  else
    return "--color is auto, always or never, not '" + when + "'";
  if (o.json) o.colour = false;  // the marks are a field of the object
  return {};
}

class QutLines : public query::LineSource {
 public:
  explicit QutLines(LineReader& r) : r_(r) {}
  textbase::LINEREC line(textbase::QUORADDR a) override { return r_.line(a); }

 private:
  LineReader& r_;
};

// Prints the citations of an answer: where each stands and its text, as a
// line of text or a JSON object. Where a citation stands is the file's path
// and line on a textbase made by quor build (CitationSources).
class CitationPrinter {
 public:
  CitationPrinter(BatchRun& run, LineReader& reader, const query::ParsedQuery& q, const FindOptions& o)
      : run_(run), reader_(reader), o_(o), phrases_(q.phrases),
        sources_(run.rt, run.tb, o.json || locale_is_utf8(run.real)), out_(run.real) {
    for (const textbase::Term& t : q.labels) labels_.push(t);
    mark_ = [this](const textbase::LINEREC& line, const textbase::LINEREC& next) {
      return marks_of_line(run_.rt, line, next, labels_, phrases_, run_.tb.rule);
    };
  }
  ~CitationPrinter() { flush_line(); }

  bool names_document(const textbase::DOCLINE& d) const { return d.doc >= 1 && d.doc <= docs().count; }

  // A cited line (`match`) or a line of context around one. A file line
  // shown by several textbase lines is printed once, as a match when any
  // of them is one: each waits until a line of another file line comes.
  // `ahead`: the addresses of the lines asked for next (LineReader::line).
  void line(const textbase::DOCLINE& d, bool match, std::span<const textbase::QUORADDR> ahead = {}) {
    const bool want_marks = match && (o_.colour || o_.json);
    CitedLine c;
    if (!sources_.cite(d, c, want_marks ? &mark_ : nullptr, ahead)) return;
    if (has_pending_ && sources_.same_line(c, pending_)) {
      if (match && !pending_match_) {
        pending_ = std::move(c);
        pending_at_ = d;
        pending_match_ = true;
      }
      return;
    }
    flush_line();
    pending_ = std::move(c);
    pending_at_ = d;
    pending_match_ = match;
    has_pending_ = true;
  }

  // The cited lines of an answer, in its order.
  void lines(std::span<const textbase::DOCLINE> cited) {
    std::vector<textbase::QUORADDR> at;
    at.reserve(cited.size());
    for (const textbase::DOCLINE& d : cited)
      if (names_document(d)) at.push_back(textbase::ADDROF(docs(), d));
    size_t k = 0;
    for (const textbase::DOCLINE& d : cited) {
      if (!names_document(d)) continue;
      ++k;
      line(d, true, std::span<const textbase::QUORADDR>(at).subspan(k));
    }
  }

  void separator() {
    flush_line();
    if (o_.json) return;
    out_.text().append("--\n");
  }

  void name(uint16_t doc) {
    note_changed(doc);
    if (o_.json) {
      nlohmann::ordered_json j;
      j["doc"] = doc;
      j["name"] = sources_.path_of(doc);
      emit(j);
      return;
    }
    out_.text().append(sources_.path_of(doc));
    out_.text().push_back('\n');
    out_.maybe_flush();
  }

  // The lines an answer cites: on a textbase made by quor build each file
  // line once, however many textbase lines it was wrapped into.
  uint64_t lines_cited(std::span<const textbase::DOCLINE> cited) {
    if (!sources_.from_files()) return cited.size();
    return sources_.distinct_file_lines(cited);
  }

  // The first document of the file of `doc`: -l names a file once.
  uint16_t file_of(uint16_t doc) const { return sources_.file_of(doc); }

  void ranked(size_t rank, const query::RankedDocument& r) {
    const bool want_marks = o_.colour || o_.json;
    CitedLine c;
    if (!sources_.cite(r.best, c, want_marks ? &mark_ : nullptr)) return;
    note_changed(c.doc);
    if (o_.json) {
      nlohmann::ordered_json j;
      j["rank"] = rank;
      j["score"] = std::round(r.score * 1e4) / 1e4;
      j["matching_lines"] = r.matching_lines;
      locate(j, c, r.best);
      j["text"] = c.text;
      j["marks"] = mark_columns(c.marks);
      emit(j);
      return;
    }
    char score[32];
    std::snprintf(score, sizeof score, "%.4f ", r.score);
    std::string& s = out_.text();
    s.append(score);
    s.append(std::to_string(r.matching_lines));
    s.push_back(' ');
    append_cited(s, c, ':', o_.colour);
    out_.maybe_flush();
  }

  void count(uint64_t n) {
    if (o_.json) {
      nlohmann::ordered_json j;
      j["count"] = n;
      emit(j);
      return;
    }
    out_.text().append(std::to_string(n) + "\n");
  }

 private:
  const textbase::DOCTABLE& docs() const { return *run_.tb.docs; }

  void flush_line() {
    if (!has_pending_) return;
    has_pending_ = false;
    const CitedLine& c = pending_;
    const bool match = pending_match_;
    note_changed(c.doc);
    if (o_.json) {
      nlohmann::ordered_json j;
      j["type"] = match ? "match" : "context";
      locate(j, c, pending_at_);
      j["text"] = c.text;
      if (match) j["marks"] = mark_columns(c.marks);
      emit(j);
      return;
    }
    append_cited(out_.text(), c, match ? ':' : '-', o_.colour && match);
    out_.maybe_flush();
  }

  // "PATH:LINE:text" (with '-' for a context line) and a newline.
  static void append_cited(std::string& s, const CitedLine& c, char sep, bool marked) {
    s.append(c.path);
    s.push_back(sep);
    s.append(std::to_string(c.line));
    s.push_back(sep);
    s.append(marked ? marked_text(c) : c.text);
    s.push_back('\n');
  }

  // Notes once on standard error that a file printed from has changed
  // since the build: its lines may no longer be where the textbase says.
  void note_changed(uint16_t doc) {
    if (noted_ || !sources_.changed(doc)) return;
    noted_ = true;
    run_.real.err("quor find: note: " + platform::printable_name(sources_.path_of(doc)) +
                  " has changed since the textbase was built; quor build " + run_.tb.names.base +
                  " brings it up to date\n");
  }

  // Where a citation stands: the document's number, the file's path (or
  // the document's name), the file's line (or the line within the
  // document) and the cited line of the textbase.
  void locate(nlohmann::ordered_json& j, const CitedLine& c, const textbase::DOCLINE& d) const {
    j["doc"] = d.doc;
    j["name"] = c.path;
    j["line"] = c.line;
    j["address"] = textbase::ADDROF(docs(), d);
  }

  // The marked stretches as [first, last] characters of the text, 1-based.
  static nlohmann::json mark_columns(const std::vector<bool>& marks) {
    nlohmann::json spans = nlohmann::json::array();
    for (size_t k = 0; k < marks.size(); ++k) {
      if (!marks[k]) continue;
      size_t e = k;
      while (e + 1 < marks.size() && marks[e + 1]) ++e;
      spans.push_back({k + 1, e + 1});
      k = e;
    }
    return spans;
  }

  void emit(const nlohmann::ordered_json& j) {
    // Paths are bytes as on disk: one that is not valid UTF-8 is replaced
    // rather than stopping the output.
    out_.text().append(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    out_.text().push_back('\n');
    out_.maybe_flush();
  }

  BatchRun& run_;
  LineReader& reader_;
  const FindOptions& o_;
  query::TermLabels labels_;
  const Phrases& phrases_;
  CitationSources sources_;
  MarkLine mark_;
  CitedLine pending_;
  textbase::DOCLINE pending_at_;
  bool pending_match_ = false, has_pending_ = false;
  bool noted_ = false;
  Output out_;
};

// The answer with context: each cited line once, in text order, with the
// lines around it within its document; groups that neither touch nor
// overlap are split by "--".
void print_with_context(CitationPrinter& p, std::span<const textbase::DOCLINE> answer, const textbase::DOCTABLE& docs,
                        const FindOptions& o) {
  std::vector<textbase::DOCLINE> cited(answer.begin(), answer.end());
  std::sort(cited.begin(), cited.end(), textbase::DOCLINELESS);
  cited.erase(std::unique(cited.begin(), cited.end()), cited.end());
  bool any = false;
  size_t i = 0;
  while (i < cited.size()) {
    const textbase::DOCLINE d = cited[i];
    if (!p.names_document(d)) {
      ++i;
      continue;
    }
    const uint32_t count = docs[d.doc].line_count;
    const uint32_t from = d.line > o.before ? d.line - o.before : 1;
    uint32_t to = std::min<uint32_t>(count, uint32_t{d.line} + o.after);
    // Further cited lines whose context touches this group join it.
    size_t j = i + 1;
    while (j < cited.size() && cited[j].doc == d.doc &&
           (cited[j].line > o.before ? cited[j].line - o.before : 1) <= to + 1) {
      to = std::max<uint32_t>(to, std::min<uint32_t>(count, uint32_t{cited[j].line} + o.after));
      ++j;
    }
    if (any) p.separator();
    any = true;
    size_t m = i;
    for (uint32_t l = from; l <= to; ++l) {
      const bool match = m < j && cited[m].line == l;
      if (match) ++m;
      p.line({d.doc, static_cast<uint16_t>(l)}, match);
    }
    i = j;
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

  BatchRun run(host, "find");
  // find reads the record's documents one by one, on this thread alone.
  run.tb.view_record = true;
  // A count names no document: the record's sources are read only when
  // counting file lines needs them.
  run.tb.sources_wanted = o.answer != Answer::kCount;
  // Of the document table it needs only first lines and line counts.
  run.tb.table_from_record = true;
  // The document table always: every citation of the answer is checked
  // against it before anything is printed.
  open_batch_textbase(run, cl.operands[0], OpenDepth::kTablesCitationsOnUse);
  // The words are folded by the rule the index was cut with.
  FindQueryResult q = make_find_query(Args(cl.operands).subspan(1), run.tb.rule);
  if (!q.query) return command_error("find", "bad query: " + q.error, 2);
  // Each word that cannot match as typed says why on standard error.
  for (const std::string& note : word_notes(run.rt, run.tb, *q.query)) command_error("find", note, 0);

  uint64_t lines = 0;
  textbase::check(run.rt, run.tb.qut.size(lines), run.tb.qut);
  LineReader reader(run.rt, run.tb.qut, lines);
  QutLines text(reader);
  const query::IndexFiles index = run.tb.index();
  // Each term's citations, all of them: an ordinary term's from the index,
  // as the viewer takes them; a term ending in '*' stands for all terms
  // with its prefix. Terms of exactly 65535 citations are named: an older
  // build may have cut them there.
  std::vector<std::string> maybe_cut;
  query::TermSource source = [&run, &index, &maybe_cut](const textbase::Term& term, query::CitationList& list) {
    std::optional<std::string> prefix = prefix_term(term);
    query::TermCitations found =
        prefix ? prefix_citations(run.rt, run.tb, *prefix, list) : query::QUORTERM(run.rt, index, term, list);
    // A textbase with a build record was built keeping every citation.
    if (found.maybe_cut_at_build && !run.tb.record) {
      std::string_view t = textbase::term_text(term);
      std::string name(t.substr(0, t.find(' ')));
      if (std::find(maybe_cut.begin(), maybe_cut.end(), name) == maybe_cut.end()) maybe_cut.push_back(name);
    }
    return found;
  };
  query::EvalContext ctx{run.rt, *run.tb.docs, source, text, o.proximity, run.tb.rule};
  query::Evaluation ev = query::evaluate_query(ctx, *q.query, o.answer == Answer::kRanked);
  for (const std::string& name : maybe_cut)
    command_error("find",
                  "warning: " + (name.back() == '*' ? "a term of " + name : name) +
                      " has exactly 65535 citations, where builds of older versions cut a term's list: it may"
                      " be cut; rebuilding the textbase makes it whole",
                  0);
  if (ev.cut)
    command_error("find", "warning: a term has more citations than a list holds; only its first ones took part", 0);

  // Every citation of the answer names a line of the text, or none is given.
  check_citations_used(run, ev.result);
  CitationPrinter printer(run, reader, *q.query, o);
  switch (o.answer) {
    case Answer::kCount:
      printer.count(printer.lines_cited(ev.result));
      break;
    case Answer::kNames: {
      // Each file once: the parts of a long file are one file.
      std::vector<bool> shown(static_cast<size_t>(run.tb.docs->count) + 1);
      for (const textbase::DOCLINE& d : ev.result) {
        if (!printer.names_document(d)) continue;
        const uint16_t file = printer.file_of(d.doc);
        if (shown[file]) continue;
        shown[file] = true;
        printer.name(d.doc);
      }
      break;
    }
    case Answer::kLines:
      if (o.context) {
        print_with_context(printer, ev.result, *run.tb.docs, o);
        break;
      }
      printer.lines(ev.result);
      break;
    case Answer::kRanked: {
      const std::vector<query::RankedDocument> ranked = query::rank_documents(*run.tb.docs, ev, o.top);
      for (size_t i = 0; i < ranked.size(); ++i) printer.ranked(i + 1, ranked[i]);
      break;
    }
  }
  return ev.result.empty() ? 1 : 0;
}

}  // namespace quor
