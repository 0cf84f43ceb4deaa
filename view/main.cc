// QUORVIEW: the interactive query program.
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/system_host.h"
#include "platform/terminal.h"
#include "platform/terminal_keyboard.h"
#include "textbase/runtime.h"
#include "view/core/user_citations.h"
#include "view/core/view_state.h"
#include "view/quorview.h"

int main(int argc, char** argv) {
  platform::Terminal terminal;
  platform::Console console;
  console.attach(&terminal);
  platform::TerminalKeyboard keyboard(0, &console);
  // Every plain line of the viewer is followed by a wait for a key, a screen
  // write or the end, which write it: no console timer is needed.
  std::unique_ptr<platform::Host> host = platform::make_system_host(&keyboard, false);

  auto state = std::make_unique<view::ViewState>(*host, console);
  textbase::Runtime& rt = state->rt;
  // A scripted run whose keys run out stops as any other stop does: the
  // user citations saved, the terminal put back, then the message.
  keyboard.on_end_of_input = [&rt] { textbase::ERRORSTOP(rt, "Keyboard input ended."); };

  std::vector<std::string> args(argv + 1, argv + argc);
  int code = view::QUORVIEW(*state, args);
  host->terminate(code);
}
