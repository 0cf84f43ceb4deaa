#include "platform/terminal_abilities.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstring>

// The terminfo interface defines many short macro names; it comes last and
// nothing of it leaves this file.
#include <term.h>

namespace platform {

namespace {

// A terminfo string without its padding delays ($<5>), which only a
// hardware terminal at a low baud rate needed; "" when the entry has none.
std::string capability(const char* name) {
  char* value = ::tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

bool flag(const char* name) { return ::tigetflag(const_cast<char*>(name)) > 0; }

int number(const char* name) { return ::tigetnum(const_cast<char*>(name)); }

// Longer strings than this are not taken: the renderer keeps them in
// fixed room beside each glyph.
constexpr size_t kMaxSwitch = 8;

// The line-drawing pairs of acsc (VT100 letter, the terminal's byte); a
// byte outside printable ASCII is not kept, so that no byte above 127 is
// sent outside UTF-8.
void read_line_drawing(TerminalAbilities& a) {
  a.line_drawing.fill(0);
  a.line_drawing_on = capability("smacs");
  a.line_drawing_off = capability("rmacs");
  a.line_drawing_ready = capability("enacs");
  const std::string pairs = capability("acsc");
  if (a.line_drawing_on.empty() || a.line_drawing_off.empty() || a.line_drawing_on.size() > kMaxSwitch ||
      a.line_drawing_off.size() > kMaxSwitch)
    return;
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const auto letter = static_cast<unsigned char>(pairs[i]);
    const auto shown = static_cast<unsigned char>(pairs[i + 1]);
    if (letter < 128 && shown >= 0x20 && shown < 0x7F) a.line_drawing[letter] = static_cast<char>(shown);
  }
}

// A set is worth switching to only when it has the lines of the frames.
bool any_line_drawing(const TerminalAbilities& a) {
  for (char letter : {'q', 'x', 'l', 'k', 'm', 'j'})
    if (a.line_drawing[static_cast<size_t>(letter)] == 0) return false;
  return true;
}

std::string set_term_hint() { return "set TERM to the terminal's type (for example TERM=xterm-256color)"; }

}  // namespace

TerminalAbilities TerminalAbilities::xterm() {
  TerminalAbilities a;
  a.name = "xterm";
  a.glyphs = GlyphSet::kUtf8;
  a.screen_on = "\x1b[?1049h";
  a.screen_off = "\x1b[?1049l";
  a.wrap_off = "\x1b[?7l";
  a.wrap_on = "\x1b[?7h";
  a.cursor_shown = "\x1b[?25h";
  a.colours = 16;
  return a;
}

std::string TerminalAbilities::enter_sequence() const {
  std::string out = screen_on + wrap_off;
  if (glyphs == GlyphSet::kLineDrawing) out += line_drawing_ready;
  return out + "\x1b[0m\x1b[H\x1b[2J";
}

std::string TerminalAbilities::leave_sequence() const {
  std::string out = "\x1b[0m";
  if (glyphs == GlyphSet::kLineDrawing) out += line_drawing_off;
  out += wrap_on;
  out += cursor_shown;
  // Without an alternate screen the viewer's frame would stay under the
  // shell's next lines: the screen is cleared instead.
  out += screen_off.empty() ? std::string("\x1b[H\x1b[2J") : screen_off;
  return out;
}

AbilitiesRead read_terminal_abilities(std::string_view term, bool utf8) {
  AbilitiesRead r;
  TerminalAbilities& a = r.abilities;
  const std::string name(term);
  a.name = name;
  if (name.empty()) {
    r.refusal = "TERM is not set: the viewer needs a terminal with cursor addressing; " + set_term_hint();
    return r;
  }
  int status = 0;
  if (::setupterm(name.c_str(), -1, &status) != 0) {  // 0 is OK
    if (status == 0)
      r.refusal = "TERM=" + name + " is not a terminal type of the terminfo database; " + set_term_hint();
    else
      r.refusal = "TERM=" + name + " cannot be looked up: no terminfo database was found";
    return r;
  }
  const std::string cup = capability("cup");
  if (cup.empty() || flag("hc") || flag("gn")) {
    r.refusal = "TERM=" + name + " has no cursor addressing: the viewer cannot draw its screen there";
  } else if (cup != "\x1b[%i%p1%d;%p2%dH") {
    r.refusal = "TERM=" + name +
                " does not address the cursor as ANSI terminals do: the viewer cannot draw its screen there";
  }
  a.screen_on = capability("smcup");
  a.screen_off = capability("rmcup");
  a.wrap_off = capability("rmam");
  a.wrap_on = capability("smam");
  a.cursor_shown = capability("cnorm");
  const int colours = number("colors");
  a.colours = colours >= 16 ? 16 : colours >= 8 ? 8 : 0;
  a.bold = !capability("bold").empty();
  a.reverse = !capability("rev").empty();
  a.blink = !capability("blink").empty();
  a.window_ops = flag("XT") || name.rfind("xterm", 0) == 0;
  read_line_drawing(a);
  if (utf8)
    a.glyphs = GlyphSet::kUtf8;
  else
    a.glyphs = any_line_drawing(a) ? GlyphSet::kLineDrawing : GlyphSet::kAscii;
  ::del_curterm(cur_term);
  return r;
}

bool locale_is_utf8(std::string_view locale) {
  // The character set the name gives ("en_GB.UTF-8", "C.utf8", with any
  // @modifier after it) decides: a program linked whole cannot load the
  // system's locale files to ask them.
  const size_t dot = locale.find('.');
  if (dot != std::string_view::npos) {
    std::string_view codeset = locale.substr(dot + 1);
    codeset = codeset.substr(0, codeset.find('@'));
    std::string plain;
    for (char c : codeset)
      if (c != '-' && c != '_') plain.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (plain == "utf8") return true;
  }
  // A name without one ("en_US") is UTF-8 only where the system's own
  // files for it say so.
  if (locale.empty()) return false;
  const std::string name(locale);
  bool utf8 = false;
  if (locale_t l = ::newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(0))) {
    utf8 = std::string_view(::nl_langinfo_l(CODESET, l)) == "UTF-8";
    ::freelocale(l);
  }
  return utf8;
}

}  // namespace platform
