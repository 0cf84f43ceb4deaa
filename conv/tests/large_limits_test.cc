// QUORCONV with the large limits (in-process, the limits set on the run): no
// cap on the directory list, a file of more than 65535 lines goes on as
// further documents of its name, and the document and line-address limits
// stop with messages that name them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "conv/conv.h"
#include "conv/tests/expected.h"
#include "platform/test_host.h"
#include "textbase/limits.h"
#include "tests/support/stop_code.h"

namespace conv::testing {
namespace {

using testsupport::TempDir;

struct LargeRun {
  explicit LargeRun(const textbase::Limits& limits = textbase::kLargeLimits) {
    ::mkdir("docs", 0777);
    rt.limits = limits;
  }
  int run() {
    return testsupport::exit_code_of([&] { return conv::run(state, {"BOOK", "docs/*.txt"}); });
  }
  std::string shown() const { return after_banner(host.output); }

  TempDir dir;
  testsupport::ScopedChdir in_dir{dir.path()};
  platform::TestHost host;
  textbase::Runtime rt{host};
  ConvState state{rt};
};

void make_many(int n) {
  char name[32];
  for (int i = 1; i <= n; ++i) {
    std::snprintf(name, sizeof name, "docs/F%04d.TXT", i);
    testsupport::write_file(name, "text\r\n");
  }
}

TEST(LargeLimits, AFileOfMoreThan65535LinesGoesOnAsFurtherDocuments) {
  LargeRun r;
  // Two full documents and 7 lines more; the form feed on the last page of
  // the first document pads it, and the padding runs over into the second.
  std::string big = std::string(65530, '\n') + "\f" + std::string(2 * 65535 - 65530 + 7, '\n');
  testsupport::write_file("docs/BIG.TXT", big);
  testsupport::write_file("docs/SMALL.TXT", "after\r\n");
  ASSERT_EQ(r.run(), 0) << r.shown();
  // The first line end after the form feed only ends the form feed.
  const int32_t big_lines = 65530 + (55 - 65530 % 55) + (2 * 65535 - 65530 + 7 - 1);
  const int32_t third = big_lines - 2 * 65535;
  EXPECT_EQ(testsupport::read_file("BOOK.QUD"),
            qud_of({{"BIG.TXT", 1, 65535}, {"BIG.TXT", 65536, 65535}, {"BIG.TXT", 131071, third},
                    {"SMALL.TXT", 131071 + third, 1}}));
  EXPECT_EQ(r.shown(), "Converting      BIG.TXT:  131078 bytes.\n"
                       "BIG.TXT: " + std::to_string(big_lines) + " lines, kept as 3 documents of at most 65535 lines.\n"
                       "Converting    SMALL.TXT:       7 bytes.\n"
                       "Writing document index to disk.\n\n"
                       "QUOR processed 4 files consisting of " + std::to_string(big_lines + 1) +
                       " lines [131085 bytes].\n\n"
                       "QUOR text conversion required 0.0 seconds.\n\n*** QUORCONV *** FIN ***\n");
  // Each continuation starts a page of its own: its first line is a text line.
  const std::string qut = testsupport::read_file("BOOK.QUT");
  EXPECT_EQ(qut.size(), static_cast<size_t>(big_lines + 1) * textbase::kLineRecSize);
}

struct LimitCase {
  const char* rule;
  textbase::Limits limits;
  std::string message;
};

TEST(LargeLimits, TheDocumentAndLineAddressLimitsStopWithTheirNumbers) {
  textbase::Limits three_docs = textbase::kLargeLimits;
  three_docs.documents = 3;
  textbase::Limits five_lines = textbase::kLargeLimits;
  five_lines.text_lines = 5;
  textbase::Limits split_at_limit = textbase::kLargeLimits;
  split_at_limit.documents = 1;
  const LimitCase cases[] = {
      {"the fourth file", three_docs, "*ERROR* Maximum document limit of 3 exceeded.\n"},
      {"the sixth line", five_lines, "*ERROR* Maximum of 5 lines of text exceeded.\n"},
      {"a continuation past the limit", split_at_limit, "*ERROR* Maximum document limit of 1 exceeded.\n"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.rule);
    LargeRun r(c.limits);
    testsupport::write_file("BOOK.QUT", "old text");
    make_many(4);
    testsupport::write_file("docs/F0004.TXT", "a\r\nb\r\nc\r\n");
    if (c.limits.documents == 1) testsupport::write_file("docs/F0001.TXT", std::string(65536, '\n'));
    EXPECT_EQ(r.run(), 1);
    const std::string shown = r.shown();
    ASSERT_GE(shown.size(), c.message.size());
    EXPECT_EQ(shown.substr(shown.size() - c.message.size()), c.message);
    EXPECT_EQ(testsupport::read_file("BOOK.QUT"), "old text");
    EXPECT_FALSE(testsupport::file_exists("BOOK.QUD"));
  }
}

// Unset or dos: the DOS limits (1500 listed, 1024 converted); large in any
// case: every matching file; anything else: the error stop at start.
TEST(LargeLimits, TheSettingChoosesTheLimitsAndABadValueStopsAtStart) {
  TempDir dir;
  testsupport::ScopedChdir in_dir{dir.path()};
  ::mkdir("docs", 0777);
  make_many(1501);
  for (const char* value : {"", "dos", "large", "LARGE", "huge"}) {
    SCOPED_TRACE(value);
    platform::TestHost host;
    if (*value) host.settings["QUOR_LIMITS"] = value;
    textbase::Runtime rt{host};
    ConvState state{rt};
    int code = 0;
    code = testsupport::exit_code_of([&] { return conv::run(state, {"BOOK", "docs/*.txt"}); });
    const std::string shown = after_banner(host.output);
    if (std::string(value) == "huge") {
      EXPECT_EQ(code, 1);
      EXPECT_EQ(shown, "*ERROR* QUOR_LIMITS=huge is not a known setting: use dos (the default) or large.\n");
    } else if (std::string(value) == "" || std::string(value) == "dos") {
      EXPECT_EQ(code, 1);
      EXPECT_EQ(shown.rfind("*DIR* Directory list too large for core; list incomplete\n", 0), 0u);
      EXPECT_NE(shown.find("*ERROR* Maximum document limit exceeded.\n"), std::string::npos);
    } else {
      // Every matching file, in name order, and no word of a full list.
      ASSERT_EQ(code, 0) << shown.substr(0, 300);
      EXPECT_EQ(shown.find("*DIR*"), std::string::npos);
      EXPECT_NE(shown.find("QUOR processed 1501 files consisting of 1501 lines [9006 bytes]."), std::string::npos);
      const std::string qud = testsupport::read_file("BOOK.QUD");
      ASSERT_EQ(qud.size(), 1501u * textbase::kDocRecSize);
      textbase::DOCREC last = textbase::decode_docrec(reinterpret_cast<const uint8_t*>(qud.data()) + 1500 * 1698);
      EXPECT_EQ(std::string(last.name.data(), 12), "F1501.TXT   ");
      EXPECT_EQ(last.first_line, 1501);
    }
  }
}

}  // namespace
}  // namespace conv::testing
