#include "conv/convert.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/cp437.h"
#include "textbase/allocate.h"
#include "textbase/disk_full.h"
#include "textbase/format.h"

namespace conv {

using textbase::check;

namespace {

// The page-fill line: columns 0, 0 and 80 spaces.
const textbase::LINEREC kBlankLine;

void new_line(ConvState& s) {
  s.line_begun = false;
  s.record_join = textbase::Join::kOwn;
  s.line.fill(' ');
  s.column = 0;
  s.first_col = s.last_col = 0;
  s.line_truncated = false;
  s.wrap_skip_spaces = false;
  s.wrap_origin = 0;
}

// The record after a break goes on with the file line of the one before.
void begin_continuation(ConvState& s, textbase::Join join) {
  s.line_begun = true;
  s.record_line = s.file_line;
  s.record_join = join;
}

// The first and last columns of the line holding a character other than a
// space, over the columns 1 to `upto`.
void mark_columns(ConvState& s, size_t upto) {
  s.first_col = s.last_col = 0;
  for (size_t c = 1; c <= upto; ++c) {
    if (s.line[c - 1] == ' ') continue;
    if (s.first_col == 0) s.first_col = static_cast<uint8_t>(c);
    s.last_col = static_cast<uint8_t>(c);
  }
}

// The line is full (80 columns) and more text follows: it ends after its
// last space, and what stood after that space begins the next line. A line
// whose only spaces are its indentation is broken at column 80, as is a
// word of more than 80 characters.
void wrap_line(ConvState& s) {
  size_t space = 0;  // 1-based column of the last space after the first character
  for (size_t c = textbase::kLineWidth; c > s.first_col; --c)
    if (s.line[c - 1] == ' ') {
      space = c;
      break;
    }
  std::array<char, textbase::kLineWidth> carried;
  size_t keep = 0;
  // What is carried stood after the space; a word broken at 80 goes on at 81.
  const uint64_t origin = s.wrap_origin + (space != 0 ? space : textbase::kLineWidth);
  if (space != 0) {
    keep = textbase::kLineWidth - space;
    std::memcpy(carried.data(), s.line.data() + space, keep);
    std::memset(s.line.data() + space, ' ', keep);
    mark_columns(s, space);
  }
  ENDLINE(s);
  ++s.wrapped_lines;
  begin_continuation(s, space != 0 ? textbase::Join::kSpace : textbase::Join::kDirect);
  s.wrap_origin = origin;
  std::memcpy(s.line.data(), carried.data(), keep);
  s.column = keep;
  mark_columns(s, keep);
}

// With wrapping on, makes room for printable byte b before it is placed:
// breaks a full line. False when b is a space to drop (at a break).
bool wrap_before(ConvState& s, uint8_t b) {
  if (s.wrap_skip_spaces) {
    if (b == ' ') {
      ++s.wrap_origin;
      return false;
    }
    s.wrap_skip_spaces = false;
  }
  if (s.column < textbase::kLineWidth) return true;
  if (b == ' ') {
    // The break falls on this space: the line ends as it stands.
    const uint64_t origin = s.wrap_origin + s.column + 1;
    ENDLINE(s);
    ++s.wrapped_lines;
    begin_continuation(s, textbase::Join::kSpace);
    s.wrap_skip_spaces = true;
    s.wrap_origin = origin;
    return false;
  }
  wrap_line(s);
  return true;
}

// A carriage return, and a line feed that does not directly follow one: the
// first line end after a form feed only clears the form-feed flag, so text
// on the form feed's line joins the next line.
void line_end(ConvState& s) {
  if (s.form_feed) {
    s.form_feed = false;
    // A form feed's line of its own shows no line: the next one begins
    // with the next file line.
    if (s.column == 0) s.line_begun = false;
  } else if (s.wrap_skip_spaces && s.column == 0) {
    // Only spaces followed a break: the break ended the line, and nothing
    // went on past it.
    --s.wrapped_lines;
    new_line(s);
  } else {
    ENDLINE(s);
  }
}

void form_feed(ConvState& s) {
  if (s.page_lines >= 2 && s.page_lines <= textbase::kPageLines - 1) PADPAGE(s, textbase::kPageLines - s.page_lines);
  s.form_feed = true;
}

void tab(ConvState& s) {
  if (s.wrap) {
    // A tab past column 80 is a space at the break; tabs expand before
    // wrapping, so a line never holds more than 80 columns.
    // The tab stops are those of the file's line.
    if (s.wrap_skip_spaces) {
      s.wrap_origin += 8 - s.wrap_origin % 8;
      return;
    }
    const uint64_t at = s.wrap_origin + s.column, stop = at + 8 - at % 8;
    if (stop - s.wrap_origin <= textbase::kLineWidth) {
      s.column = stop - s.wrap_origin;
      return;
    }
    ENDLINE(s);
    ++s.wrapped_lines;
    begin_continuation(s, textbase::Join::kSpace);
    s.wrap_skip_spaces = true;
    s.wrap_origin = stop;
    return;
  }
  if (s.column > textbase::kLineWidth) {
    textbase::BEEP(s.rt);
    return;
  }
  // The columns passed over are spaces already: a line starts as spaces and
  // is only ever filled forward.
  s.column += 8 - s.column % 8;
}

// The error stop of the document limit: the DOS text, or with the large
// limits the text that says the number.
[[noreturn]] void document_limit_stop(ConvState& s) {
  if (!s.limits.large) textbase::ERRORSTOP(s.rt, "Maximum document limit exceeded.");
  textbase::ERRORSTOP(s.rt, "Maximum document limit of " + std::to_string(s.limits.documents) + " exceeded.");
}

// Counts a new document and gives it its table entry, named `name`, whose
// first line is the next line written.
textbase::DocEntry& new_document(ConvState& s, const std::array<char, 12>& name) {
  if (s.documents >= s.limits.documents) document_limit_stop(s);
  ++s.documents;
  s.docs->make_room_for(s.documents);
  s.docs->count = s.documents;
  textbase::DocEntry& e = (*s.docs)[s.documents];
  s.docs->set_name(s.documents, name);
  e.first_line = s.lines_total + 1;
  e.line_count = 0;
  return e;
}

// The current file has filled a document's 65535 lines: the document is
// complete and the file goes on as a further document of the same name,
// starting on a page of its own. The form-feed flag and the line being built
// belong to the file and carry on.
void continue_document(ConvState& s) {
  (*s.docs)[s.documents].line_count = s.doc_lines;
  const textbase::DocName name = s.docs->names[static_cast<size_t>(s.documents)];
  new_document(s, name);
  s.doc_lines = 0;
  s.page_lines = 0;
  ++s.continuations;
}

void truncate(ConvState& s) {
  ++s.truncated_bytes;
  if (!s.line_truncated) {
    s.line_truncated = true;
    ++s.truncated_lines;
    textbase::writeln(s.rt, "Truncation at Line #" + std::to_string(s.doc_lines + 1));
  }
}

}  // namespace

void allocate_buffers(ConvState& s) {
  // The run's limits size the document table (also for a caller that runs
  // the conversion in-process and set them on the Runtime).
  s.limits = textbase::LIMITS(s.rt);
  // The DOS limit's table is made whole, as the DOS edition allocates it;
  // a larger limit's grows to the documents converted (new_document), so
  // that a small conversion does not fill a table for 65535.
  s.docs = textbase::allocate<textbase::DOCTABLE>(s.rt, std::min(s.limits.documents, textbase::kMaxDocuments));
  s.read_buf = textbase::allocate_bytes(s.rt, kReadBlockBytes);
  s.dir_list.clear();
  s.out_buf = textbase::allocate_bytes(s.rt, kOutRecords * textbase::kLineRecSize);
  s.out_count = 0;
}

void start_document(ConvState& s) {
  s.doc_lines = 0;
  s.continuations = 0;
  s.page_lines = 0;
  s.form_feed = false;
  s.after_cr = false;
  s.file_line = 1;
  s.last_shown = 0;
  new_line(s);
}

namespace {

// The index of the first byte below 32 in bytes[from, count), or count:
// eight bytes at a time, then byte by byte within the word that holds one.
size_t printable_run_end(const uint8_t* bytes, size_t from, size_t count) {
  constexpr uint64_t ones = 0x0101010101010101ull;
  size_t i = from;
  for (; i + 8 <= count; i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes + i, 8);
    // Nonzero exactly when some byte of w is below 32.
    if (((w - ones * 32) & ~w & ones * 0x80) != 0) break;
  }
  while (i < count && bytes[i] >= 32) ++i;
  return i;
}

// Stores the printable bytes of a run that fit in columns 1 to 80 of the
// line, advancing the column past them; the number stored.
uint64_t store_run(ConvState& s, const uint8_t* from, uint64_t run) {
  const uint64_t room = s.column < textbase::kLineWidth ? textbase::kLineWidth - s.column : 0;
  const uint64_t stored = run < room ? run : room;
  if (stored == 0) return 0;
  std::memcpy(s.line.data() + s.column, from, stored);
  // The first and last columns stored with a character other than a space.
  uint64_t last = stored;
  while (last > 0 && from[last - 1] == ' ') --last;
  if (last > 0) {
    if (s.first_col == 0) {
      uint64_t first = 0;
      while (from[first] == ' ') ++first;
      s.first_col = static_cast<uint8_t>(s.column + first + 1);
    }
    s.last_col = static_cast<uint8_t>(s.column + last);
  }
  s.column += stored;
  return stored;
}

}  // namespace

void convert_bytes(ConvState& s, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t b = bytes[i];
    if (!s.line_begun) {
      s.line_begun = true;
      s.record_line = s.file_line;
    }
    if (b >= 32 && !s.wrap_skip_spaces) {
      // A run of printable bytes at once: those that fall in columns 1 to
      // 80 are stored. Past column 80 the rest are truncated (and counted
      // one by one) or, when wrapping, taken byte by byte, since the line
      // may break there.
      // When wrapping, nothing past column 80 is looked at here, so that a
      // very long line is scanned once.
      size_t limit = count;
      if (s.wrap) {
        const uint64_t room = s.column < textbase::kLineWidth ? textbase::kLineWidth - s.column : 0;
        limit = static_cast<size_t>(std::min<uint64_t>(count, i + room));
      }
      const size_t end = i < limit ? printable_run_end(bytes, i + 1, limit) : i;
      const uint64_t run = end - i;
      const uint64_t stored = store_run(s, bytes + i, run);
      if (!s.wrap) {
        s.column += run - stored;
        if (run > stored) {
          truncate(s);
          s.truncated_bytes += static_cast<int64_t>(run - stored - 1);
        }
        s.after_cr = false;
        i = end - 1;
        continue;
      }
      if (stored > 0) {
        s.after_cr = false;
        i += stored - 1;
        continue;
      }
    }
    bool after_cr = s.after_cr;
    s.after_cr = b == 13;
    if (b >= 32) {
      if (s.wrap && !wrap_before(s, b)) continue;
      uint64_t c = ++s.column;
      if (c <= textbase::kLineWidth) {
        s.line[c - 1] = static_cast<char>(b);
        if (b != ' ') {
          if (s.first_col == 0) s.first_col = static_cast<uint8_t>(c);
          s.last_col = static_cast<uint8_t>(c);
        }
      } else {
        truncate(s);
      }
      continue;
    }
    switch (b) {
      case 13:
        line_end(s);
        ++s.file_line;
        break;
      case 10:
        // The LF of a CR LF pair is ignored; a lone LF ends a line as CR does.
        if (!after_cr) {
          line_end(s);
          ++s.file_line;
        }
        break;
      case 12: form_feed(s); break;
      case 9: tab(s); break;
      default: break;  // Ctrl-Z and the other control bytes are ignored
    }
  }
}

namespace {

// The line map's code of the text record being ended. The rest of a
// wrapped line shows the file line its first record shows (which a form
// feed's joining of two file lines may have left behind).
void map_text_record(ConvState& s) {
  const uint32_t shown = s.line_begun ? s.record_line : s.file_line;
  textbase::LineMap& map = *s.line_map;
  if (s.record_join == textbase::Join::kSpace) {
    map.add(textbase::LineMap::kWrapped);
    return;
  }
  if (s.record_join == textbase::Join::kDirect) {
    map.add(textbase::LineMap::kJump);
    map.jumps.push_back(0);
    return;
  }
  if (shown == s.last_shown + 1) {
    map.add(textbase::LineMap::kNextLine);
  } else if (shown == s.last_shown) {
    map.add(textbase::LineMap::kWrapped);
  } else {
    map.add(textbase::LineMap::kJump);
    map.jumps.push_back(shown - s.last_shown);
  }
  s.last_shown = shown;
}

}  // namespace

void ENDLINE(ConvState& s) {
  if (s.line_map) map_text_record(s);
  textbase::LINEREC r;
  r.first = s.first_col;
  r.last = s.last_col;
  r.text = s.line;
  PUTLINE(s, r);
  new_line(s);
}

void PUTLINE(ConvState& s, const textbase::LINEREC& record) {
  if (s.doc_lines == kMaxDocLines) {
    if (!s.limits.split_long_documents) textbase::ERRORSTOP(s.rt, "Maximum of 65535 lines per document exceeded.");
    continue_document(s);
  }
  // The line address is 32 bits: the last ceiling of a textbase.
  if (s.lines_total >= s.limits.text_lines)
    textbase::ERRORSTOP(s.rt, "Maximum of " + std::to_string(s.limits.text_lines) + " lines of text exceeded.");
  textbase::encode(record, s.out_buf.get() + size_t{s.out_count} * textbase::kLineRecSize);
  ++s.out_count;
  ++s.doc_lines;
  ++s.lines_total;
  s.page_lines = s.doc_lines % textbase::kPageLines;
  if (s.out_count == kOutRecords) BIOPUT(s);
}

void PADPAGE(ConvState& s, int n) {
  for (int i = 0; i < n; ++i) {
    if (s.line_map) s.line_map->add(textbase::LineMap::kPadding);
    PUTLINE(s, kBlankLine);
  }
}

void BIOPUT(ConvState& s) {
  if (s.out_count == 0) return;
  if (s.sink) {
    const uint8_t* records = s.out_buf.get();
    s.sink->insert(s.sink->end(), records, records + size_t{s.out_count} * textbase::kLineRecSize);
    s.out_count = 0;
    return;
  }
  size_t done = 0;
  check(s.rt, s.qut.write_block(s.out_buf.get(), s.out_count, done), s.qut);
  if (done < s.out_count) {
    textbase::writeln(s.rt, "*BIOPUT* Warning: Requested # of records not flushed");
    // A text without those lines must not replace the old one.
    textbase::disk_full_stop(s.rt, s.names.qut);
  }
  s.out_count = 0;
}

void CONVERTDOC(ConvState& s, const platform::FindEntry& entry) {
  textbase::Runtime& rt = s.rt;
  // The full host name is shown and opened; a name longer than 12
  // characters just takes more room. Its control bytes are shown as '?', so
  // that a name cannot send commands to the terminal.
  std::string shown(entry.name.size() < 12 ? 12 - entry.name.size() : 0, ' ');
  shown += platform::printable_name(entry.name);
  textbase::writeln(rt, "Converting " + shown + ":" + textbase::int_field(entry.size, 8) + " bytes.");

  std::string path = s.dir + s.separator + entry.name;
  // Each call is made here, or taken as the reader ahead made it.
  ReadAhead* ahead = s.ahead.get();
  const size_t file = s.files_converted++;
  textbase::SETREADONLY(rt);
  check(rt, ahead ? ahead->open(file) : s.input.open(path, 1, rt.open_mode()), path);
  textbase::SETREADWRITE(rt);

  begin_document(s, entry.name);
  for (;;) {
    const uint8_t* block = s.read_buf.get();
    size_t got = 0;
    check(rt, ahead ? ahead->read(file, block, got) : s.input.read_block(s.read_buf.get(), kReadBlockBytes, got), path);
    convert_bytes(s, block, got);
    if (got < kReadBlockBytes) break;
    bool at_end = false;
    check(rt, ahead ? ahead->eof(file, at_end) : s.input.eof(at_end), path);
    if (at_end) break;
  }
  check(rt, ahead ? ahead->close(file) : s.input.close(), path);
  end_document(s, entry.size);
}

void begin_document(ConvState& s, std::string_view file_name) {
  std::array<char, 12> name;
  name.fill(' ');
  std::memcpy(name.data(), file_name.data(), file_name.size() < 12 ? file_name.size() : 12);
  new_document(s, name);
  start_document(s);
  s.file_name = std::string(file_name);
}

void end_document(ConvState& s, int64_t bytes) {
  // A last line without a line end is converted like any other.
  if (s.column > 0) ENDLINE(s);

  // The last (with the DOS limits the only) document of the file.
  (*s.docs)[s.documents].line_count = s.doc_lines;
  s.input_bytes += bytes;
  if (s.continuations > 0) {
    int64_t lines = int64_t{kMaxDocLines} * s.continuations + s.doc_lines;
    textbase::writeln(s.rt, platform::printable_name(s.file_name) + ": " + std::to_string(lines) + " lines, kept as " +
                                std::to_string(s.continuations + 1) + " documents of at most " +
                                std::to_string(kMaxDocLines) + " lines.");
  }
}

void WRITEDOCINDEX(ConvState& s, const std::string& name) {
  textbase::writeln(s.rt, "Writing document index to disk.");
  check(s.rt, s.qud.create_new(name, textbase::kDocRecSize), s.qud);
  // The whole table in one block write, so that a full disk shows as the
  // short write it is.
  const size_t count = static_cast<size_t>(s.docs->count);
  // Not cleared first: every byte of each record is encoded below.
  std::unique_ptr<uint8_t[]> buf(new uint8_t[count * textbase::kDocRecSize]);
  for (int d = 1; d <= s.docs->count; ++d) {
    const textbase::DocEntry& e = (*s.docs)[d];
    textbase::DOCREC r;
    std::memcpy(r.name.data(), s.docs->name_view(d).data(), r.name.size());
    r.first_line = e.first_line;
    r.line_count = e.line_count;
    textbase::encode(r, buf.get() + static_cast<size_t>(d - 1) * textbase::kDocRecSize);
  }
  size_t done = 0;
  check(s.rt, s.qud.write_block(buf.get(), count, done), s.qud);
  if (done < count) textbase::disk_full_stop(s.rt, s.names.qud);
  check(s.rt, s.qud.close(), s.qud);
}

}  // namespace conv
