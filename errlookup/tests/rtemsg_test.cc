// Runs the built rtemsg and compares its whole output and exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The exit code stays -1 when the pipe or fork fails or the program is ended by a signal, so no
// expected code can match by accident.
struct RunResult {
  std::string output;
  int exit_code = -1;
};

// Runs rtemsg with exactly the given arguments (no shell in between, so
// empty and space-led arguments arrive as they are).
RunResult run_rtemsg(const std::vector<std::string>& args) {
  const std::string program = QUOR_BIN_DIR "/rtemsg";
  std::vector<char*> argv;
  // The array holds pointers into program and args, which must both stay unchanged until execv.
  // The casts are there because execv takes char* const[]; the strings are not written to.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  // execv finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);

  RunResult result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    // Only standard output goes into the pipe; standard error stays that of the test.
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit ends the child without running the test process's exit
    // handlers or flushing its copied buffers.
    _exit(127);
  }
  // The parent must close its write end, or the read loop below would never see the end of the
  // output.
  close(fds[1]);
  char buf[512];
  ssize_t got;
  while ((got = read(fds[0], buf, sizeof buf)) > 0) result.output.append(buf, static_cast<size_t>(got));
  // The output is drained before waiting, so a child with more output than the pipe holds cannot
  // block for ever.
  close(fds[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  }
  return result;
}

const std::string kHead = "*** RTEMSG *** Turbo Pascal Version 6.0 Runtime Error Analyzer ***\n\n";
const std::string kBadNumber = "*ERROR* Invalid numeric format for runtime-error#\n";
const std::string kInvalid = "*RUNTIME* *** INVALID RUNTIME ERROR# ***.\n";

struct ProgramCase {
  std::vector<std::string> args;
  std::string last_line;
  int exit_code;
};

// 65536 has low 16 bits of 0 and so counts as a bad number, while $7FFFFFFF narrows to -1 and gets
// the invalid-error answer with exit code 0.
TEST(Rtemsg, WritesBannerThenAnswerOrMessage) {
  const ProgramCase cases[] = {
      {{"2"}, "*RUNTIME* File not found.\n", 0},
      {{"214"}, "*RUNTIME* Collection overflow error.\n", 0},
      {{"$67"}, "*RUNTIME* File not open.\n", 0},
      {{"103"}, "*RUNTIME* File not open.\n", 0},
      {{" 5"}, "*RUNTIME* File access denied.\n", 0},
      {{"65538"}, "*RUNTIME* File not found.\n", 0},
      {{"2", "extra", "ignored"}, "*RUNTIME* File not found.\n", 0},
      {{"7"}, kInvalid, 0},
      {{"-2"}, kInvalid, 0},
      {{"$7FFFFFFF"}, kInvalid, 0},
      {{"0"}, kBadNumber, 1},
      {{"65536"}, kBadNumber, 1},
      {{"12X"}, kBadNumber, 1},
      {{""}, kBadNumber, 1},
      {{"$"}, kBadNumber, 1},
      {{"-"}, kBadNumber, 1},
      {{"2147483648"}, kBadNumber, 1},
      {{"$80000000"}, kBadNumber, 1},
      {{}, "Syntax: RTEMSG <runtime-error#>\n", 1},
  };
  for (const ProgramCase& c : cases) {
    std::string label = c.args.empty() ? "(no parameter)" : '"' + c.args[0] + '"';
    RunResult r = run_rtemsg(c.args);
    EXPECT_EQ(r.output, kHead + c.last_line) << label;
    EXPECT_EQ(r.exit_code, c.exit_code) << label;
  }
}

}  // namespace
