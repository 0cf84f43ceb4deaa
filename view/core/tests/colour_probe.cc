// Draws a frame in FRAMECOLOR with a title in TITLECOLOR and ends; with
// "dump" it then lists the 24 colours of the table. Its screen goes to
// standard output as to an 80 x 25 terminal, so a test can read the colours
// the renderer sent.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/system_host.h"
#include "platform/terminal.h"
#include "textbase/runtime.h"
#include "view/core/colors.h"
#include "view/core/screen.h"

int main(int argc, char** argv) {
  std::unique_ptr<platform::Host> system = platform::make_system_host();
  platform::Host& host = *system;
  platform::Terminal terminal;
  platform::Console console;
  console.attach(&terminal);
  textbase::Runtime rt(host);
  view::Screen screen(rt, console);
  view::SETUPSCREEN(screen);
  console.textcolor(view::colour(view::FRAMECOLOR));
  view::DRAWFRAME(screen, 20, 8, 40, 5);
  console.textcolor(view::colour(view::TITLECOLOR));
  console.gotoxy(22, 9);
  console.write("Colour probe");
  console.present();
  view::RESTORESCREEN(screen);
  if (argc > 1 && std::strcmp(argv[1], "dump") == 0) {
    std::string line = "colours:";
    for (size_t i = 0; i < view::kColourRoles; ++i)
      line += " " + std::to_string(view::colour(static_cast<view::ColourRole>(i)));
    textbase::writeln(rt, line);
  }
  host.terminate(0);
}
