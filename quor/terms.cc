#include <string>

#include "quor/batch.h"
#include "quor/commands.h"
#include "quor/index_terms.h"
#include "quor/options.h"
#include "quor/charset.h"
#include "textbase/strings.h"
#include "textbase/term_rule.h"

namespace quor {

namespace {

constexpr std::string_view kUsage =
    "usage: quor terms BASE [PREFIX]\n"
    "\n"
    "Lists the index terms of the textbase BASE in index order, one\n"
    "\"TERM COUNT\" a line: the term and its number of citations. With PREFIX\n"
    "(in either case, folded as the textbase folds its words) only the terms\n"
    "that begin with it.\n"
    "Exit status: 0 a term was listed, 1 none was, 2 an error.\n";

}  // namespace

int terms_main(platform::Host& host, Args args) {
  CommandLine cl = parse_command_line(args, {});
  if (cl.help) return show_usage(kUsage);
  if (!cl.error.empty()) return usage_error("terms", cl.error, kUsage);
  if (cl.operands.empty()) return usage_error("terms", "the textbase BASE is missing", kUsage);
  if (cl.operands.size() > 2) return usage_error("terms", "too many words: BASE and one PREFIX", kUsage);
  // The prefix in the textbase's code page, as the build took its files.
  std::string typed = cl.operands.size() == 2 ? cl.operands[1] : std::string();
  Utf8Check utf8;
  utf8.feed(reinterpret_cast<const uint8_t*>(typed.data()), typed.size());
  if (utf8.is_utf8_text()) {
    std::string cp437;
    Cp437Transcoder t;
    t.feed(reinterpret_cast<const uint8_t*>(typed.data()), typed.size(), cp437);
    t.finish(cp437);
    typed = std::move(cp437);
  }
  BatchRun run(host, "terms");
  // The table is only checked: first lines and line counts are enough.
  run.tb.table_from_record = true;
  open_batch_textbase(run, cl.operands[0], OpenDepth::kTables);
  // Folded by the rule the index was cut with; a character its terms never
  // hold is refused.
  const textbase::TermRule rule = run.tb.rule;
  for (char c : typed) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (rule.is_term_char(b) || (b == '_' && rule.is_joiner(b))) continue;
    return usage_error("terms",
                       rule.is_quorcite() ? "a PREFIX holds letters only"
                                          : "a PREFIX holds letters, digits and underscores only",
                       kUsage);
  }
  const textbase::FoldedWord folded = textbase::fold_query_word(rule, typed);
  const std::string prefix = folded.text.substr(0, textbase::kTermLength);
  Output out(host);
  uint64_t listed = for_each_term(run.rt, run.tb.index(), prefix, [&out](const textbase::TERMREC& r, uint32_t citations) {
    std::string_view term = textbase::term_text(r.term);
    term = term.substr(0, term.find(' '));
    std::string& t = out.text();
    t.append(term);
    t.push_back(' ');
    t.append(std::to_string(citations));
    t.push_back('\n');
    out.maybe_flush();
  });
  out.flush();
  return listed > 0 ? 0 : 1;
}

}  // namespace quor
