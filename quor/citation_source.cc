#include "quor/citation_source.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_set>

#include "platform/cp437.h"
#include "quor/citation_lines.h"
#include "quor/line_marks.h"
#include "quor/source_paths.h"
#include "textbase/doctable.h"

namespace quor {

namespace {

std::string_view trimmed_right(std::string_view s) {
  size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

bool names_utf8(std::string_view locale) {
  std::string l;
  for (char c : locale) l.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return l.find("utf-8") != std::string::npos || l.find("utf8") != std::string::npos;
}

}  // namespace

bool locale_is_utf8(platform::Host& host) {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    std::string v = host.setting(name);
    if (!v.empty()) return names_utf8(v);
  }
  return false;
}

std::string marked_text(const CitedLine& c) {
  if (c.marks.empty()) return c.text;
  std::string out;
  bool on = false;
  size_t ch = 0;  // the character of `text` at byte i
  for (size_t i = 0; i < c.text.size(); ++i) {
    // A UTF-8 continuation byte belongs to the character before it.
    const bool starts = !c.utf8 || (static_cast<uint8_t>(c.text[i]) & 0xC0) != 0x80;
    if (starts) {
      const bool marked = ch < c.marks.size() && c.marks[ch];
      if (marked != on) {
        out.append(marked ? kMarkOn : kMarkOff);
        on = marked;
      }
      ++ch;
    }
    out.push_back(c.text[i]);
  }
  if (on) out.append(kMarkOff);
  return out;
}

CitationSources::CitationSources(textbase::Runtime& rt, query::Textbase& tb, bool utf8)
    : rt_(rt), tb_(tb), record_(tb.record.get()), utf8_(utf8) {
  uint64_t lines = 0;
  textbase::check(rt, tb.qut.size(lines), tb.qut);
  reader_.emplace(rt, tb.qut, lines);
  if (record_) here_ = current_folder();
}

const textbase::DocumentLines& CitationSources::lines_of(uint16_t doc, size_t k) {
  if (lines_doc_ != doc || !lines_) {
    const textbase::DocEntry& e = (*tb_.docs)[doc];
    lines_.emplace(*record_, doc, e.first_line, e.line_count);
    lines_doc_ = doc;
  }
  return lines_->upto(k + 1);
}

void CitationSources::append_text(CitedLine& out, const textbase::LINEREC& line, const textbase::LINEREC& next,
                                  const MarkLine* mark) {
  std::string_view text = trimmed_right(line.view());
  LineMarks marks{};
  if (mark) marks = (*mark)(line, next);
  const platform::Cp437Utf8& glyphs = platform::cp437_utf8_table();
  for (size_t k = 0; k < text.size(); ++k) {
    const uint8_t c = static_cast<uint8_t>(text[k]);
    // Printable ASCII is the same in both; the rest is its glyph in UTF-8.
    if (!utf8_ || (c >= 32 && c < 127))
      out.text.push_back(static_cast<char>(c));
    else
      out.text.append(glyphs.bytes[c].data(), glyphs.length[c]);
    if (mark) out.marks.push_back(marks[k]);
  }
}

bool CitationSources::cite(textbase::DOCLINE d, CitedLine& out, const MarkLine* mark,
                           std::span<const textbase::QUORADDR> ahead) {
  const textbase::DOCTABLE& docs = *tb_.docs;
  if (d.doc < 1 || d.doc > docs.count) return false;
  const textbase::DocEntry& e = docs[d.doc];
  if (d.line < 1 || d.line > e.line_count) return false;
  out.doc = d.doc;
  out.utf8 = utf8_;
  out.text.clear();
  out.marks.clear();
  out.path = path_of(d.doc);
  // The document's line k + 1, and its next one when marking.
  auto show = [&](uint32_t k) {
    const textbase::QUORADDR a = e.first_line + static_cast<textbase::QUORADDR>(k);
    textbase::LINEREC next;
    if (mark && k + 1 < e.line_count) next = reader_->line(a + 1);
    append_text(out, reader_->line(a, ahead), next, mark);
  };
  const uint32_t k = d.line - 1u;
  const textbase::DocumentLines* lines = record_ ? &lines_of(d.doc, k) : nullptr;
  if (!lines || k >= lines->lines.size()) {
    // A DOS-made textbase (or a map that does not cover the line): the
    // textbase line as it is.
    out.line = d.line;
    out.first = e.first_line + static_cast<textbase::QUORADDR>(k);
    out.count = 1;
    show(k);
    out.text.resize(trimmed_right(out.text).size());
    return true;
  }
  // The run of textbase lines that show the cited line's file line.
  auto goes_on = [&](size_t i) {
    lines_->upto(i);  // a wrapped line's rest may lie past what is decoded
    return i < lines->joins.size() &&
           (lines->joins[i] == textbase::Join::kSpace || lines->joins[i] == textbase::Join::kDirect);
  };
  size_t first = k;
  while (first > 0 && goes_on(first)) --first;
  size_t last = k;
  while (goes_on(last + 1)) ++last;
  out.line = lines->lines[k];
  out.first = e.first_line + static_cast<textbase::QUORADDR>(first);
  out.count = static_cast<uint16_t>(last - first + 1);
  for (size_t i = first; i <= last; ++i) {
    if (i > first && lines->joins[i] == textbase::Join::kSpace) {
      out.text.push_back(' ');
      if (mark) out.marks.push_back(false);
    }
    show(static_cast<uint32_t>(i));
  }
  // A line broken where its spaces stood ends in none.
  const size_t trimmed = trimmed_right(out.text).size();
  if (mark) out.marks.resize(out.marks.size() - (out.text.size() - trimmed));
  out.text.resize(trimmed);
  return true;
}

bool CitationSources::file_line(textbase::DOCLINE d, uint16_t& file, uint32_t& line) {
  const textbase::DOCTABLE& docs = *tb_.docs;
  if (d.doc < 1 || d.doc > docs.count || d.line < 1 || d.line > docs[d.doc].line_count) return false;
  file = file_of(d.doc);
  line = d.line;
  if (!record_) return true;
  const textbase::DocumentLines& lines = lines_of(d.doc, d.line - 1u);
  if (d.line - 1u < lines.lines.size()) line = lines.lines[d.line - 1u];
  return true;
}

uint32_t CitationSources::jumps_through(uint16_t doc, uint16_t line) {
  if (jumps_doc_ != doc || line < jumps_line_) {
    jumps_doc_ = doc;
    jumps_line_ = 1;
    jumps_seen_ = 0;
  }
  const uint64_t first = static_cast<uint64_t>((*tb_.docs)[doc].first_line);
  jumps_seen_ += static_cast<uint32_t>(record_->lines.jumps_among(first + jumps_line_, first + line));
  jumps_line_ = line;
  return jumps_seen_;
}

uint64_t CitationSources::first_jump(uint16_t doc) {
  if (record_->sources_read) return record_->docs.first_jump(doc - 1u);
  const uint64_t through = static_cast<uint64_t>((*tb_.docs)[doc].first_line);
  if (through < jumps_counted_to_) jumps_counted_to_ = jumps_before_ = 0;
  jumps_before_ += record_->lines.jumps_among(jumps_counted_to_ + 1, through + 1);
  jumps_counted_to_ = through;
  return jumps_before_;
}

bool CitationSources::same_file_line_after(uint16_t doc, uint16_t a, uint16_t b) {
  const textbase::LineMap& map = record_->lines;
  // The codes of lines a + 1 to b.
  const uint64_t first = static_cast<uint64_t>((*tb_.docs)[doc].first_line);
  const uint64_t from = first + a, to = first + b;
  // Most often line b begins a file line of its own, or line a + 1 does.
  if (map.at(static_cast<textbase::QUORADDR>(to - 1)) == textbase::LineMap::kNextLine ||
      map.at(static_cast<textbase::QUORADDR>(from)) == textbase::LineMap::kNextLine)
    return false;
  // A line that begins the next file line ends it at once: looked for
  // before any jump is read.
  if (map.has_code_among(textbase::LineMap::kNextLine, from, to)) return false;
  if (!map.has_code_among(textbase::LineMap::kJump, from, to)) return true;
  for (uint32_t k = a + 1u; k <= b; ++k) {
    if (map.at(static_cast<textbase::QUORADDR>(first + k - 1)) != textbase::LineMap::kJump) continue;
    // The jump of line k: the document's jumps before it, from its first.
    const uint64_t at = first_jump(doc) + jumps_through(doc, static_cast<uint16_t>(k - 1));
    const uint32_t j = at < map.jump_count() ? map.jump(at) : 1;
    if (j != 0) return false;
  }
  return true;
}

uint64_t CitationSources::distinct_file_lines(std::span<const textbase::DOCLINE> cits) {
  const textbase::DOCTABLE& docs = *tb_.docs;
  auto held = [&docs](const textbase::DOCLINE& d) {
    return d.doc >= 1 && d.doc <= docs.count && d.line >= 1 && d.line <= docs[d.doc].line_count;
  };
  // Each distinct place once, through a set: the way for what the walk
  // below does not cover.
  auto through_set = [&] {
    std::unordered_set<uint64_t> seen;
    for (const textbase::DOCLINE& d : cits) {
      uint16_t file = 0;
      uint32_t line = 0;
      if (file_line(d, file, line)) seen.insert(uint64_t{file} << 32 | line);
    }
    return static_cast<uint64_t>(seen.size());
  };
  if (!record_) return through_set();
  // In the order of document and line, the citations of one file line
  // stand together: each that shows a file line other than the one before
  // it counts. The parts of a long file (a file line may go on from one
  // part into the next) and a map that does not cover a document are left
  // to the set.
  std::vector<textbase::DOCLINE> copy;
  auto less = [](const textbase::DOCLINE& x, const textbase::DOCLINE& y) { return textbase::DOCLINELESS(x, y); };
  if (!std::is_sorted(cits.begin(), cits.end(), less)) {
    copy.assign(cits.begin(), cits.end());
    std::sort(copy.begin(), copy.end(), less);
    cits = copy;
  }
  uint64_t count = 0;
  textbase::DOCLINE last{0, 0};
  for (const textbase::DOCLINE& d : cits) {
    if (!held(d)) continue;
    if (d.doc != last.doc) {
      const textbase::DocEntry& e = docs[d.doc];
      // A record whose sources were left unread has no parts.
      if (d.doc > record_->documents() || (record_->sources_read && record_->docs.part(d.doc - 1u) > 1) ||
          e.first_line < 1 ||
          static_cast<uint64_t>(e.first_line) + e.line_count - 1 > record_->lines.lines)
        return through_set();
      ++count;
    } else if (d.line != last.line && !same_file_line_after(d.doc, last.line, d.line)) {
      ++count;
    }
    last = d;
  }
  return count;
}

std::string CitationSources::path_of(uint16_t doc) {
  if (record_ && doc >= 1 && doc <= record_->docs.size()) {
    const textbase::BuildSpec* spec = record_->spec ? &*record_->spec : nullptr;
    return shown_path(record_->docs.path(doc - 1u), spec ? spec->folder : here_, here_);
  }
  std::string_view name = trimmed_right(tb_.docs->name_view(doc));
  if (!utf8_) return std::string(name);
  return utf8_of(name);
}

uint16_t CitationSources::file_of(uint16_t doc) const {
  if (!record_) return doc;
  while (doc > 1 && doc <= record_->docs.size() && record_->docs.part(doc - 1u) > 1) --doc;
  return doc;
}

bool CitationSources::changed(uint16_t doc) {
  // Sources left unread (a count) have no files to look at.
  if (!record_ || doc < 1 || doc > record_->docs.size()) return false;
  doc = file_of(doc);
  if (changed_.empty()) changed_.assign(record_->docs.size() + 1, -1);
  int8_t& known = changed_[doc];
  if (known < 0) {
    const textbase::DocumentSources& srcs = record_->docs;
    const textbase::BuildSpec* spec = record_->spec ? &*record_->spec : nullptr;
    platform::FolderEntry entry;
    const bool there = rt_.host.path_entry(open_path(srcs.path(doc - 1u), spec ? spec->folder : here_, here_),
                                           entry) == platform::kOk &&
                       entry.kind == platform::FolderEntry::Kind::File;
    known = !there || entry.size != srcs.file_size(doc - 1u) || entry.mtime_ns != srcs.mtime_ns(doc - 1u) ? 1 : 0;
  }
  return known == 1;
}

}  // namespace quor
