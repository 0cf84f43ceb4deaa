#include "view/retrieval/bool_command.h"

#include <string>

#include "query/index_reader.h"
#include "query/query_eval.h"
#include "query/query_language.h"
#include "textbase/keys.h"
#include "view/core/colors.h"
#include "view/core/screen.h"
#include "view/retrieval/commands.h"
#include "view/retrieval/line_input.h"

namespace view {

namespace {

constexpr char kRightTriangle = 16;  // code page 437
constexpr std::string_view kQueryPrompt = "Boolean Query ";
constexpr std::string_view kNoMatch = "No citations match Boolean criteria.";
constexpr std::string_view kPressAnyKey = "Press any key to continue...";

// A tone of `hz` for kBeepMilliseconds. This host's tone is the terminal's
// bell, which takes neither a pitch nor a length, so only the count of
// tones reaches the user; the pitch is still worked out as it rises.
void tone(platform::Console& con, [[maybe_unused]] uint16_t hz) { con.beep(); }

constexpr std::string_view kNoPrefixHere =
    "A term ending in * is for quor find: command I's list shows the terms it begins";

bool has_prefix(const query::QueryNode& n) {
  if (n.kind == query::QueryNode::Kind::kPrefix) return true;
  for (const query::QueryNode& c : n.children)
    if (has_prefix(c)) return true;
  return false;
}

// The end of a query that matched nothing, below the query's lines:
// "No citations match Boolean criteria." and a key to go on.
void no_match(ViewState& st) {
  platform::Console& con = st.screen.con;
  con.textcolor(colour(TITLECOLOR));
  con.writeln();
  con.write(kNoMatch);
  con.writeln();
  con.writeln();
  con.textcolor(colour(QUERYCOLOR));
  con.write(kPressAnyKey);
  textbase::EXTKEY(st.rt);
  con.writeln();
}

// The query prompt on the next row of the query window, and the line typed.
std::string ask_query_line(ViewState& st) {
  platform::Console& con = st.screen.con;
  con.textcolor(colour(QUERYTITLE));
  con.write(kQueryPrompt);
  con.write_glyphs(std::string(1, kRightTriangle));
  con.textcolor(colour(QUERYCOLOR));
  std::string typed = READLINE(st, query::kMaxQueryText);
  con.writeln();
  return typed;
}

// One rising tone for each character that cannot stand in a query.
void beep_invalid(platform::Console& con, size_t invalid) {
  uint16_t hz = kFirstBeepHz;
  for (size_t i = 0; i < invalid; ++i) {
    tone(con, hz);
    hz = next_beep_frequency(hz);
  }
}

// Asks for a query until the user enters an empty line (false) or a line
// that is clean and fits the query table (true, the table and the labels
// filled). Each attempt starts on the row after the one before.
bool read_query(ViewState& st, query::QueryTable& table) {
  platform::Console& con = st.screen.con;
  for (;;) {
    std::string typed = ask_query_line(st);

    query::CleanedQuery q = query::clean_query(typed);
    if (q.text.empty()) return false;
    if (!q.valid()) {
      beep_invalid(con, q.invalid.size());
      continue;
    }
    query::ParseResult parsed = query::PARSEQUERY(q.text, table, st.labels);
    if (parsed == query::ParseResult::Ok) return true;
    con.textcolor(colour(TITLECOLOR));
    con.write(query::parse_message(parsed));
    con.writeln();
  }
}

// The text of a line of <base>.QUT, for checking phrases; a line outside
// the file is blank.
class QutLines : public query::LineSource {
 public:
  explicit QutLines(ViewState& st) : st_(st) {}
  textbase::LINEREC line(textbase::QUORADDR a) override {
    uint8_t buf[textbase::kLineRecSize];
    size_t done = 0;
    if (a < 1) return {};
    textbase::check(st_.rt, st_.textbase.qut.seek(static_cast<uint64_t>(a - 1)), st_.textbase.qut);
    textbase::check(st_.rt, st_.textbase.qut.read_block(buf, 1, done), st_.textbase.qut);
    return done == 1 ? textbase::decode_linerec(buf) : textbase::LINEREC();
  }

 private:
  ViewState& st_;
};

// Writes a refusal on the next row of the query window, in TITLECOLOR.
void refuse(ViewState& st, std::string_view why) {
  platform::Console& con = st.screen.con;
  con.textcolor(colour(TITLECOLOR));
  con.write_glyphs(std::string(why.substr(0, 255)));
  con.writeln();
}

// Asks for a query of the query language until the user enters an empty
// line (false) or one that parses (true). Characters that cannot stand in
// a query beep as command B beeps; any other refusal says why.
bool read_language_query(ViewState& st, query::ParsedQuery& q) {
  platform::Console& con = st.screen.con;
  for (;;) {
    std::string typed = ask_query_line(st);

    query::ParseOutcome p = query::parse_query(typed, st.textbase.rule);
    if (!p.invalid.empty()) {
      beep_invalid(con, p.invalid.size());
      continue;
    }
    if (!p.ok) {
      refuse(st, p.error);
      continue;
    }
    if (p.query.root.children.empty()) return false;
    if (has_prefix(p.query.root)) {
      refuse(st, kNoPrefixHere);
      continue;
    }
    q = std::move(p.query);
    return true;
  }
}

// Command B on a textbase made by quor build: the query language, with
// the rest of the pass as command B's.
void language_pass(ViewState& st, const ResultViewer& view) {
  platform::Console& con = st.screen.con;
  BOOLSCREEN(st);
  std::unique_ptr<CitationList> found = textbase::LIMITS(st.rt).large
                                            ? query::new_growing_citation_list(st.rt)
                                            : query::new_citation_list(st.rt, static_cast<int>(st.term_cits->capacity()));
  const query::IndexFiles index = st.textbase.index();
  query::TermSource source = [&st, &index](const textbase::Term& t, CitationList& list) {
    return query::QUORTERM(st.rt, index, t, list);
  };
  QutLines text(st);
  query::ParsedQuery q;
  query::Evaluation ev;
  for (;;) {
    if (!read_language_query(st, q)) {
      st.labels.count = 0;
      st.phrases.clear();
      st.term_cits->count = 0;
      st.bool_repeat = false;
      return;
    }
    query::EvalContext ctx{st.rt, *st.textbase.docs, source, text, st.and_proximity, st.textbase.rule};
    ev = query::evaluate_query(ctx, q);
    found->count = 0;
    const uint32_t room = static_cast<uint32_t>(std::min<uint64_t>(ev.result.size(), found->capacity()));
    query::make_room(st.rt, *found, room);
    bool fits = true;
    for (const textbase::DOCLINE& d : ev.result)
      if (!found->push(d)) {
        fits = false;
        break;
      }
    if (fits) break;
    refuse(st, over_limit_message(found->count));
  }
  // The labels and phrases of the query on view.
  st.labels.count = 0;
  for (const textbase::Term& t : q.labels) st.labels.push(t);
  st.phrases = q.phrases;
  st.term_cits.swap(found);
  CitationList& result = *st.term_cits;

  if (result.count > 0) {
    FULLWINDOW(st.screen);
    con.clrscr();
    if (ev.cut) SHOWSTATUS(st.screen, kQueryCutMessage);
    view(st, result, result.count, st.follow);
  } else {
    if (ev.cut) SHOWSTATUS(st.screen, kQueryCutMessage);
    con.writeln();
    for (const std::string& line : query::query_group_lines(q)) {
      con.write_glyphs(line.substr(0, 58));
      con.writeln();
    }
    no_match(st);
  }
  if (ev.cut) CLEARSTATUS(st.screen);
}

}  // namespace

std::string over_limit_message(uint32_t limit) {
  return "More than " + std::to_string(limit) + " citations match: enter a narrower query";
}

uint16_t next_beep_frequency(uint16_t f) {
  // f × 1.5 with the half rounded up: (3f + 1) / 2 in 32 bits, then held.
  uint32_t next = (3u * f + 1u) / 2u;
  return next > kMaxBeepHz ? kMaxBeepHz : static_cast<uint16_t>(next);
}

void BOOLSCREEN(ViewState& st) {
  platform::Console& con = st.screen.con;
  con.window(4, 4, 68, 19);
  con.textbackground(0);
  con.textcolor(colour(RULERCOLOR));
  con.clrscr();
  // The window is one column wider than the frame, so drawing the frame's
  // bottom right corner does not scroll it.
  DRAWFRAME(st.screen, 1, 1, 64, 16);
  con.window(6, 5, 63, 17);
  con.textcolor(colour(QUERYCOLOR));
}

void SHOWQUERY(ViewState& st, const query::QueryTable& table) {
  platform::Console& con = st.screen.con;
  con.writeln();
  for (int i = 1; i <= table.group_count; ++i) {
    std::string line = query::query_group_text(table, i);
    if (line.empty()) continue;
    con.write_glyphs(line);
    con.writeln();
  }
}

void boolean_pass(ViewState& st, const ResultViewer& view) {
  // A textbase made by quor build takes the query language; one made by the
  // DOS programs command B's own syntax, exactly.
  if (st.textbase.record) {
    language_pass(st, view);
    return;
  }
  platform::Console& con = st.screen.con;
  BOOLSCREEN(st);
  // A query is evaluated into a list of its own: one that is refused leaves
  // the term citation list and the labels as they were.
  const query::TermLabels labels_before = st.labels;
  // With the large limits the result grows as far as the heap allows.
  std::unique_ptr<CitationList> found = textbase::LIMITS(st.rt).large
                                            ? query::new_growing_citation_list(st.rt)
                                            : query::new_citation_list(st.rt, static_cast<int>(st.term_cits->capacity()));
  query::IndexFiles index = st.textbase.index();
  query::QueryTable table;
  query::QueryOutcome outcome;
  for (;;) {
    // Each accepted line fills the table and the labels afresh.
    if (!read_query(st, table)) {
      // The pass ends with empty tables.
      st.labels.count = 0;
      st.term_cits->count = 0;
      st.bool_repeat = false;
      return;
    }
    outcome = query::EVALQUERY(st.rt, index, table, st.and_proximity, *found);
    if (!outcome.over_limit) break;
    st.labels = labels_before;
    con.textcolor(colour(TITLECOLOR));
    // The result was filled as far as it could hold: its capacity, or the
    // room the heap granted a result that grows.
    con.write(over_limit_message(found->count));
    con.writeln();
  }
  // The result becomes the term citation list (the lists trade places, so
  // a large result is not copied).
  st.term_cits.swap(found);
  CitationList& result = *st.term_cits;

  if (result.count > 0) {
    FULLWINDOW(st.screen);
    con.clrscr();
    if (outcome.cut) SHOWSTATUS(st.screen, kQueryCutMessage);
    view(st, result, result.count, st.follow);
  } else {
    if (outcome.cut) SHOWSTATUS(st.screen, kQueryCutMessage);
    SHOWQUERY(st, table);
    no_match(st);
  }
  if (outcome.cut) CLEARSTATUS(st.screen);
}

void BOOLQUERY(ViewState& st) { boolean_pass(st, PAGEVIEW); }

}  // namespace view
