// RTEMSG <runtime-error#>: prints the message of a run-time error number.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "errlookup/error_text.h"
#include "errlookup/parse_number.h"

namespace {

void write_text(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void write_line(std::string_view text) {
  write_text(text);
  write_text("\n");
}

constexpr std::string_view kSyntax = "Syntax: RTEMSG <runtime-error#>";

}  // namespace

int main(int argc, char** argv) {
  // The package version comes from the build as a definition, so that this
  // program needs nothing of the others' libraries to answer --version.
  const std::string_view first = argc >= 2 ? argv[1] : "";
  if (first == "--version") {
    write_line("rtemsg (QUOR Desk) " QUOR_VERSION);
    return 0;
  }

  write_text("*** RTEMSG *** Turbo Pascal Version ");
  write_text("6.0");
  write_text(" Runtime Error Analyzer ***");
  write_line("");
  write_line("");

  if (argc < 2 || first == "--help" || first == "-h") {
    write_line(kSyntax);
    return argc < 2 ? 1 : 0;
  }

  // Only the first parameter counts; any further ones are ignored.
  std::optional<int32_t> value = errlookup::parse_number(argv[1]);
  int16_t n = value ? errlookup::low_16_signed(*value) : 0;
  if (n == 0) {
    write_line("*ERROR* Invalid numeric format for runtime-error#");
    return 1;
  }

  write_text("*RUNTIME* ");
  write_text(errlookup::ERRORTEXT(n));
  write_line(".");
  return 0;
}
