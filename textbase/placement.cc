#include "textbase/placement.h"

#include "platform/cp437.h"
#include "platform/text_file.h"
#include "textbase/strings.h"

namespace textbase {

namespace {

constexpr size_t kDirectoryColumn = 4;   // 0-based index of column 5
constexpr size_t kDirectoryWidth = 67;   // columns 5 to 71

std::string* directory_of_letter(Placement& p, char letter) {
  switch (letter) {
    case 'H': return &p.h;
    case 'I': return &p.i;
    case 'L': return &p.l;
    case 'Q': return &p.q;
    case 'R': return &p.r;
    case 'X': return &p.x;
    default: return nullptr;
  }
}

void apply_directive(Runtime& rt, const std::string& line, Placement& out) {
  writeln(rt, platform::printable_name(line));
  if (line.find('=') != 3) ERRORSTOP(rt, "QUP file missing = in Column #4: " + line);
  std::string* target = directory_of_letter(out, line[2]);
  std::string dir = placement_directory(line);
  if (!target) ERRORSTOP(rt, "Invalid QUP placement directive: " + line);
  *target = dir;
}

}  // namespace

std::string placement_directory(std::string_view line) {
  std::string_view columns =
      line.size() > kDirectoryColumn ? line.substr(kDirectoryColumn, kDirectoryWidth) : std::string_view();
  std::string dir = UPPERCASE(TRIM(columns));
  // The backslash is appended even to a directory of the full 67 columns:
  // names are never cut on this host, so it is not lost.
  if (dir.empty() || dir.back() != '\\') dir.push_back('\\');
  return dir;
}

void READPLACEMENT(Runtime& rt, std::string_view qup_name, const PlacementStyle& style, Placement& out) {
  out = Placement{};
  platform::TextReader qup(rt.host);
  if (style.read_only_mode) SETREADONLY(rt);
  check(rt, qup.open(qup_name), qup);
  if (style.read_only_mode) SETREADWRITE(rt);
  std::string line;
  check(rt, qup.read_line(line), qup);
  // The line just read is applied only when more follows it (the first line
  // always): the last line of a file of two or more lines is read but unused.
  for (;;) {
    apply_directive(rt, line, out);
    check(rt, qup.read_line(line), qup);
    bool at_end = false;
    check(rt, qup.eof(at_end), qup);
    if (at_end) break;
  }
  check(rt, qup.close(), qup);
  if (style.empty_line_after) writeln(rt);
}

}  // namespace textbase
