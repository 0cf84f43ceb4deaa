// Times the build chain on a generated collection at the capacity limits:
// 1024 documents (the document table is full) whose words fill every hash
// set to exactly 8192 citations (QUORSORT's sort capacity), so that every
// set is sorted in two runs and merged from disk. Reports the time of each
// program and the MB of text per second, per program and end to end.
//
//   bench_chain [rounds]     (default 3; the best round is reported)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

constexpr int kDocuments = 1024;
constexpr int kLinesPerDocument = 26;
constexpr int kWordsPerLine = 8;  // 26 * 8 words per document: 8192 per letter in all
constexpr int kVocabularyPerLetter = 600;

// Writes the collection; returns its size in bytes.
size_t generate(const std::string& folder) {
  std::mt19937 gen(1994);
  std::vector<std::vector<std::string>> vocab(26);
  for (int c = 0; c < 26; ++c)
    for (int i = 0; i < kVocabularyPerLetter; ++i) {
      std::string w(1, static_cast<char>('A' + c));
      for (int k = 0; k < 7; ++k) w.push_back(static_cast<char>('a' + gen() % 26));
      vocab[static_cast<size_t>(c)].push_back(w);
    }
  size_t bytes = 0;
  long word = 0;
  for (int d = 0; d < kDocuments; ++d) {
    std::string text;
    for (int l = 0; l < kLinesPerDocument; ++l) {
      for (int k = 0; k < kWordsPerLine; ++k, ++word) {
        const auto& v = vocab[static_cast<size_t>(word % 26)];
        text += v[gen() % v.size()];
        text += k + 1 < kWordsPerLine ? " " : "\r\n";
      }
    }
    char name[32];
    std::snprintf(name, sizeof name, "/in/D%04d.TXT", d);
    testsupport::write_file(folder + name, text);
    bytes += text.size();
  }
  return bytes;
}

double run_timed(const std::string& program, const std::vector<std::string>& args,
                 const testsupport::RunOptions& options) {
  auto start = std::chrono::steady_clock::now();
  testsupport::RunResult r = testsupport::run_program(testsupport::bin(program), args, options);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (r.exit_code != 0) {
    std::fprintf(stderr, "%s failed with exit code %d:\n%s\n", program.c_str(), r.exit_code, r.output.c_str());
    std::exit(1);
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  if (rounds < 1) rounds = 1;
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir / "in");
  size_t bytes = generate(dir.path());
  double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
  std::printf("collection: %d documents, %d citations per hash set, %.2f MB of text\n", kDocuments,
              kDocuments * kLinesPerDocument * kWordsPerLine / 26, mb);

  testsupport::RunOptions options;
  options.cwd = dir.path();
  options.unset_env = {"QUOR_DRIVE_C"};
  double best[3] = {1e9, 1e9, 1e9};
  for (int r = 0; r < rounds; ++r) {
    double t[3] = {run_timed("quorconv", {"BENCH", "in/*.TXT"}, options),
                   run_timed("quorcite", {"BENCH", "/ALL"}, options),
                   run_timed("quorsort", {"BENCH"}, options)};
    for (int i = 0; i < 3; ++i)
      if (t[i] < best[i]) best[i] = t[i];
  }
  const char* names[3] = {"quorconv", "quorcite", "quorsort"};
  double total = 0;
  for (int i = 0; i < 3; ++i) {
    std::printf("%-9s %8.3f s  %8.2f MB/s\n", names[i], best[i], mb / best[i]);
    total += best[i];
  }
  std::printf("%-9s %8.3f s  %8.2f MB/s end to end (best of %d)\n", "chain", total, mb / total, rounds);
  return 0;
}
