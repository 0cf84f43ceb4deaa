#include "tests/support/index_check.h"

#include <map>

#include "textbase/hashdir.h"

namespace textbase {

namespace {

// Collects the problems, keeping only the first few of each rule.
class Report {
 public:
  // Holds a reference to the caller's vector, so that vector must outlive the Report.
  explicit Report(std::vector<std::string>& out) : out_(out) {}
  void add(const std::string& rule, const std::string& text) {
    // A rule's counter starts at 0 on first use, so findings 1 to 5 are stored and the sixth is
    // dropped without affecting other rules.
    if (++per_rule_[rule] <= kPerRule) out_.push_back(rule + ": " + text);
  }

 private:
  static constexpr int kPerRule = 5;
  std::vector<std::string>& out_;
  std::map<std::string, int> per_rule_;
};

std::string quoted(const Term& t) { return "\"" + std::string(term_text(t)) + "\""; }

bool well_formed(const Term& t, TermRule rule) {
  if (!rule.is_quorcite()) {
    size_t n = 0;
    while (n < t.size() && t[n] != ' ') {
      const bool digit = t[n] >= '0' && t[n] <= '9';
      if (!(t[n] >= 'A' && t[n] <= 'Z') && !digit && t[n] != '_') return false;
      ++n;
    }
    for (size_t i = n; i < t.size(); ++i)
      if (t[i] != ' ') return false;
    return n >= 2 && std::string_view(t.data(), n).find_first_not_of('_') != std::string_view::npos;
  }
  size_t letters = 0;
  while (letters < t.size() && t[letters] >= 'A' && t[letters] <= 'Z') ++letters;
  for (size_t i = letters; i < t.size(); ++i)
    if (t[i] != ' ') return false;
  return letters >= 3;
}

}  // namespace

IndexContents decode_index(std::span<const uint8_t> quq, std::span<const uint8_t> qui,
                           std::span<const uint8_t> qul) {
  IndexContents index;
  index.quq_bytes = quq.size();
  index.qui_bytes = qui.size();
  index.qul_bytes = qul.size();
  if (quq.size() == kHashDirSize) {
    index.hashdir.resize(kHashEntries);
    for (int h = 0; h < kHashEntries; ++h) index.hashdir[static_cast<size_t>(h)] = get_i32(quq.data() + 4 * h);
  }
  // Testing the end of the record leaves a partial tail undecoded: 45 bytes of .QUI give two
  // records, and the last byte shows up only in qui_bytes.
  for (size_t off = 0; off + kTermRecSize <= qui.size(); off += kTermRecSize)
    index.terms.push_back(decode_termrec(qui.data() + off));
  for (size_t off = 0; off + kDocLineSize <= qul.size(); off += kDocLineSize)
    index.doclines.push_back(decode_docline(qul.data() + off));
  return index;
}

std::vector<std::string> check_index(const IndexContents& index, TermRule rule) {
  std::vector<std::string> problems;
  Report report(problems);
  const auto& terms = index.terms;
  const auto& lines = index.doclines;

  if (index.quq_bytes != kHashDirSize)
    report.add("sizes", ".QUQ holds " + std::to_string(index.quq_bytes) + " bytes, not 62504");
  if (index.qui_bytes % kTermRecSize != 0)
    report.add("sizes", ".QUI holds " + std::to_string(index.qui_bytes) + " bytes, not a multiple of 22");
  if (index.qul_bytes % kDocLineSize != 0)
    report.add("sizes", ".QUL holds " + std::to_string(index.qul_bytes) + " bytes, not a multiple of 4");

  for (size_t n = 0; n < terms.size(); ++n) {
    std::string rec = "TERMREC " + std::to_string(n + 1);
    if (!well_formed(terms[n].term, rule)) report.add("terms", rec + " holds " + quoted(terms[n].term));
    if (n > 0 && compare_terms(terms[n - 1].term, terms[n].term) >= 0)
      report.add("1", rec + " " + quoted(terms[n].term) + " does not sort above " + quoted(terms[n - 1].term));
  }

  // Rules 2 and 3: the groups follow one another without gaps. A count
  // field below 65535 is the group's size; a saturated one (65535) stands
  // for a group of at least 65535 that ends where the next term's begins.
  int64_t expected_first = 1;
  for (size_t n = 0; n < terms.size(); ++n) {
    const TERMREC& t = terms[n];
    std::string rec = "TERMREC " + std::to_string(n + 1) + " " + quoted(t.term);
    if (t.first != expected_first)
      report.add("2", rec + " begins at DOCLINE " + std::to_string(t.first) + ", not " +
                          std::to_string(expected_first));
    if (t.count == 0) report.add("2", rec + " has no citations");
    const int64_t next_first =
        n + 1 < terms.size() ? int64_t{terms[n + 1].first} : static_cast<int64_t>(lines.size()) + 1;
    int64_t citations = term_citations(t, next_first);
    if (t.count == kSaturatedCount && citations == 0) {
      report.add("2", rec + " has a saturated count but a group of " + std::to_string(next_first - t.first));
      citations = kSaturatedCount;
    }
    int64_t first = t.first, last = int64_t{t.first} + citations - 1;
    if (first < 1 || last > static_cast<int64_t>(lines.size())) {
      report.add("2", rec + " names DOCLINEs " + std::to_string(first) + " to " + std::to_string(last) +
                          " of " + std::to_string(lines.size()));
    } else {
      for (int64_t d = first + 1; d <= last; ++d)
        if (!DOCLINELESS(lines[static_cast<size_t>(d - 2)], lines[static_cast<size_t>(d - 1)]))
          report.add("3", rec + ": DOCLINE " + std::to_string(d) + " does not ascend");
    }
    expected_first = int64_t{t.first} + citations;
  }
  if (expected_first - 1 != static_cast<int64_t>(lines.size()))
    report.add("2", "the groups end at DOCLINE " + std::to_string(expected_first - 1) + ", .QUL holds " +
                        std::to_string(lines.size()));

  // Rules 4 and 5, against the first record of each hash value.
  if (index.hashdir.size() == static_cast<size_t>(kHashEntries)) {
    std::vector<int32_t> first_of(kHashEntries + 1, 0);
    for (size_t n = 0; n < terms.size(); ++n) {
      if (!rule.in_hash_directory(terms[n].term)) continue;
      int h = HASHTERM(terms[n].term);
      int32_t rec = static_cast<int32_t>(n + 1);
      if (first_of[static_cast<size_t>(h)] == 0) first_of[static_cast<size_t>(h)] = rec;
      int32_t entry = index.hashdir[static_cast<size_t>(h - 1)];
      if (entry == 0 || entry > rec)
        report.add("5", "TERMREC " + std::to_string(rec) + " " + quoted(terms[n].term) +
                            " is not reached by a forward scan from entry " + std::to_string(h) + " (" +
                            std::to_string(entry) + ")");
    }
    for (int h = 1; h <= kHashEntries; ++h) {
      int32_t entry = index.hashdir[static_cast<size_t>(h - 1)];
      if (entry != first_of[static_cast<size_t>(h)])
        report.add("4", "entry " + std::to_string(h) + " is " + std::to_string(entry) + ", the first term of "
                            "that value is at " + std::to_string(first_of[static_cast<size_t>(h)]));
    }
  }
  return problems;
}

}  // namespace textbase
