#include <string>

#include "quor/batch.h"
#include "quor/commands.h"
#include "quor/index_terms.h"
#include "quor/options.h"
#include "textbase/strings.h"

namespace quor {

namespace {

constexpr std::string_view kUsage =
    "usage: quor terms BASE [PREFIX]\n"
    "\n"
    "Lists the index terms of the textbase BASE in index order, one\n"
    "\"TERM COUNT\" a line: the term and its number of citations. With PREFIX\n"
    "(in either case) only the terms that begin with it.\n"
    "Exit status: 0 a term was listed, 1 none was, 2 an error.\n";

}  // namespace

int terms_main(platform::Host& host, Args args) {
  CommandLine cl = parse_command_line(args, {});
  if (cl.help) return show_usage(kUsage);
  if (!cl.error.empty()) return usage_error("terms", cl.error, kUsage);
  if (cl.operands.empty()) return usage_error("terms", "the textbase BASE is missing", kUsage);
  if (cl.operands.size() > 2) return usage_error("terms", "too many words: BASE and one PREFIX", kUsage);
  const std::string prefix = cl.operands.size() == 2 ? textbase::UPPERCASE(cl.operands[1]) : std::string();
  for (char c : prefix)
    if (c < 'A' || c > 'Z') return usage_error("terms", "a PREFIX holds letters only", kUsage);

  BatchRun run(host, "terms");
  open_batch_textbase(run, cl.operands[0], OpenDepth::kTables);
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
