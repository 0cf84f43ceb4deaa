#include "query/documents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace query {
namespace {

TypedName typed(const std::string& s) {
  TypedName t;
  // Blanks fill the whole field first, so a short name ends in padding; characters past the
  // field's size are dropped.
  t.fill(' ');
  for (size_t i = 0; i < s.size() && i < t.size(); ++i) t[i] = s[i];
  return t;
}

std::unique_ptr<textbase::DOCTABLE> table_of(const std::vector<std::string>& names) {
  auto docs = std::make_unique<textbase::DOCTABLE>();
  for (const std::string& n : names) {
    textbase::DocName name = textbase::kBlankDocName;
    for (size_t i = 0; i < n.size() && i < name.size(); ++i) name[i] = n[i];
    docs->set_name(++docs->count, name);
  }
  return docs;
}

TEST(DocumentNamed, ExactNameFirstThenTheFirstEqualApartFromCase) {
  auto docs = table_of({"alpha.txt", "ALPHA.TXT", "Beta.txt", "GAMMA.TXT"});
  struct Case {
    const char* name;
    uint16_t doc;
  } cases[] = {
      {"ALPHA.TXT", 2},  // byte for byte beats the earlier lower-case name
      {"alpha.txt", 1},
      {"BETA.TXT", 3},   // only apart from case
      {"GAMMA.TXT", 4},
      {"GAMMA", 0},      // matched in full, never as a prefix
      {"DELTA.TXT", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(document_named(*docs, typed(c.name)), c.doc) << c.name;
}

TEST(FirstDocumentFrom, TheFirstNameNotBelowTheTypedOneOrTheLast) {
  auto docs = table_of({"ALPHA.TXT", "BETA.TXT", "GAMMA.TXT"});
  EXPECT_EQ(first_document_from(*docs, 3, typed("")), 1);
  EXPECT_EQ(first_document_from(*docs, 3, typed("B")), 2);
  EXPECT_EQ(first_document_from(*docs, 3, typed("BETA.TXT")), 2);
  // "C" sorts after BETA.TXT and before GAMMA.TXT, hence 3; "ZZZ" is past every name and falls
  // back to the last.
  EXPECT_EQ(first_document_from(*docs, 3, typed("C")), 3);
  EXPECT_EQ(first_document_from(*docs, 3, typed("ZZZ")), 3);
  EXPECT_EQ(first_document_from(*docs, 0, typed("A")), 0);
}

}  // namespace
}  // namespace query
