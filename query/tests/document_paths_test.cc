// Documents by path on a textbase with a build record: the path as the
// screen shows it, a path's end in a field, path order, and a typed path
// or tail.
#include "query/document_paths.h"

#include <gtest/gtest.h>

#include "platform/test_host.h"

namespace query {
namespace {

struct DocumentPaths : ::testing::Test {
  DocumentPaths() : tb(host) {
    tb.record = std::make_unique<textbase::BuildRecord>();
    for (const char* p : {"docs/usb/gadget.txt", "docs/net/gadget.txt", "docs/r\xC3\xA9sum\xC3\xA9-\xD1\x84.txt",
                          "Docs/Big.txt", "Docs/Big.txt", "a.txt"}) {
      textbase::DocumentSource s;
      s.path = p;
      tb.record->docs.push_back(s);
    }
    tb.record->docs[3].part = 1;  // one long file kept as two documents
    tb.record->docs[4].part = 2;
  }
  platform::TestHost host;
  Textbase tb;
};

TEST_F(DocumentPaths, AUtf8PathShowsAsItsPcCharactersAndAnEndFitsAField) {
  // é is in code page 437 (0x82), the Cyrillic letter is not.
  EXPECT_EQ(document_path(tb, 3), "docs/r\x82sum\x82-?.txt");
  EXPECT_EQ(document_path(tb, 7), "");
  EXPECT_EQ(name_in_field("docs/usb/gadget.txt", 12), "...adget.txt");
  EXPECT_EQ(name_in_field("docs/usb/gadget.txt", 12).size(), 12u);
  EXPECT_EQ(name_in_field("a.txt", 8), "a.txt   ");
}

TEST_F(DocumentPaths, TheListIsInPathOrder) {
  EXPECT_EQ(documents_in_path_order(tb), (std::vector<uint16_t>{4, 5, 6, 2, 3, 1}));
  Textbase dos(host);
  EXPECT_TRUE(documents_in_path_order(dos).empty());
}

TEST_F(DocumentPaths, APathOrAUniqueTailNamesItsDocument) {
  struct Case {
    const char* typed;
    uint16_t doc;
    size_t matches;
  } cases[] = {
      {"docs/usb/gadget.txt", 1, 1}, {"DOCS/NET/GADGET.TXT", 2, 1}, {"usb/gadget.txt", 1, 1},
      {"gadget.txt", 0, 2},          // two files end so
      {"sb/gadget.txt", 1, 1},       // any tail, when no whole component matches
      {"big.txt", 4, 1},             // the parts of one file are one file: its first part
      {"a.txt", 6, 1},               // the whole path before a tail of another
      {"nothing.txt", 0, 0},         {"", 0, 0},
  };
  for (const Case& c : cases) {
    PathLookup found = document_by_path(tb, c.typed);
    EXPECT_EQ(found.doc, c.doc) << c.typed;
    EXPECT_EQ(found.matches, c.matches) << c.typed;
  }
}

}  // namespace
}  // namespace query
