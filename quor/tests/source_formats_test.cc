// Compressed and HTML sources: the formats by name, each decompressor on
// whole, joined, truncated and foreign data, and the text of HTML.
#include <gtest/gtest.h>

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include "quor/source_formats.h"
#include "quor/tests/quor_fixture.h"
#include "tests/support/program_run.h"

namespace quor {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes gzip(const std::string& text) {
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&z, text.size()) + 32);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

Bytes bzip2(const std::string& text) {
  Bytes out(text.size() + text.size() / 100 + 600);
  unsigned n = static_cast<unsigned>(out.size());
  BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out.data()), &n, const_cast<char*>(text.data()),
                           static_cast<unsigned>(text.size()), 9, 0, 0);
  out.resize(n);
  return out;
}

Bytes xz(const std::string& text) {
  Bytes out(lzma_stream_buffer_bound(text.size()));
  size_t n = 0;
  lzma_easy_buffer_encode(6, LZMA_CHECK_CRC64, nullptr, reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                          out.data(), &n, out.size());
  out.resize(n);
  return out;
}

Bytes zstd(const std::string& text) {
  Bytes out(ZSTD_compressBound(text.size()));
  out.resize(ZSTD_compress(out.data(), out.size(), text.data(), text.size(), 3));
  return out;
}

TEST(SourceFormats, TheNameSaysCompressedAndHtmlInAnyCase) {
  struct Case {
    const char* name;
    bool compressed, html;
  } cases[] = {
      {"notes.txt", false, false}, {"changelog.gz", true, false}, {"NEWS.Debian.GZ", true, false},
      {"a.bz2", true, false},      {"a.xz", true, false},         {"a.zst", true, false},
      {"index.html", false, true}, {"INDEX.HTM", false, true},    {"page.xhtml", false, true},
      {"doc.html.gz", true, true}, {"gz", false, false},          {"html.txt", false, false},
  };
  for (const Case& c : cases) {
    SourceFormat f = format_of_name(c.name);
    EXPECT_EQ(f.compressed, c.compressed) << c.name;
    EXPECT_EQ(f.html, c.html) << c.name;
  }
}

TEST(SourceFormats, EachFormatDecompressesWholeJoinedAndRefusesTruncation) {
  // Long enough to take several output blocks.
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + "\n";
  struct Case {
    const char* name;
    Bytes (*pack)(const std::string&);
  } cases[] = {{"gzip", gzip}, {"bzip2", bzip2}, {"xz", xz}, {"zstd", zstd}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out, error;
    const Bytes packed = c.pack(text);
    ASSERT_TRUE(decompress(packed, size_t{1} << 30, out, error)) << error;
    EXPECT_TRUE(out == text);
    // Two streams one after another are one text, as zcat reads them.
    Bytes two = c.pack("first\n");
    const Bytes second = c.pack("second\n");
    two.insert(two.end(), second.begin(), second.end());
    ASSERT_TRUE(decompress(two, size_t{1} << 30, out, error)) << error;
    EXPECT_EQ(out, "first\nsecond\n");
    // Cut short, or past the limit: refused with a reason.
    const Bytes cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2));
    EXPECT_FALSE(decompress(cut, size_t{1} << 30, out, error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(decompress(packed, 1000, out, error));
    EXPECT_EQ(error.find("more than"), 0u) << error;
  }
  std::string out, error;
  const std::string plain = "plain text";
  EXPECT_FALSE(decompress(Bytes(plain.begin(), plain.end()), 100, out, error));
  EXPECT_EQ(error, "not a compressed file");
  EXPECT_FALSE(decompress(Bytes{}, 100, out, error));
}

TEST(SourceFormats, HtmlIsItsTextLineByLineWithTheLinesOfTheSource) {
  struct Case {
    std::string html;
    std::vector<std::pair<uint32_t, std::string>> lines;
  } cases[] = {
      {"<html><head><title>The  title</title><style>p { x }</style>\n"
       "<script>var hidden = 1;</script></head>\n"
       "<body><p>One &amp; two &lt;three&gt; caf&eacute;\n  goes on</p><!-- a comment -->\n"
       "<div>Block<br>broken</div><span>in</span><b>line</b></body></html>\n",
       {{1, "The title"}, {3, "One & two <three> caf\xC3\xA9"}, {4, "goes on"}, {5, "Block"}, {5, "broken"},
        {5, "inline"}}},
      {"<pre>  keep   this\n\n  as is</pre><table><tr><td>a</td><td>b</td></tr></table>",
       {{1, "  keep   this"}, {2, ""}, {3, "  as is"}, {3, "a"}, {3, "b"}}},
      {"no tags at all", {{1, "no tags at all"}}},
      {"<p>unclosed <b>markup", {{1, "unclosed markup"}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<uint32_t, std::string>> got;
    for (const TextLine& l : html_text(c.html)) got.emplace_back(l.source_line, l.text);
    EXPECT_EQ(got, c.lines) << c.html;
  }
}

TEST(SourceFormats, AFolderOfCompressedAndHtmlFilesIsFoundAsItsText) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "in");
  auto put = [&](const std::string& name, const Bytes& b) { testsupport::write_file(dir / name, std::string(b.begin(), b.end())); };
  put("in/a.txt.gz", gzip("a zebra\nno\nzebra zebra again\n"));
  put("in/b.bz2", bzip2("zebra\n"));
  put("in/c.xz", xz("zebras are not zebra\n"));
  put("in/d.zst", zstd("\n\nzebra third line\n"));
  testsupport::write_file(dir / "in/e.html", "<p class=\"zebra\">striped\n<b>zebra</b></p>");
  put("in/f.html.gz", gzip("<div>zebra</div>"));
  put("in/g.gz", Bytes{0x1f, 0x8b, 8, 0, 0, 0});  // cut short
  fixture::QuorRun built = fixture::run_quor(dir.path(), {"build", "BASE", "in"});
  ASSERT_EQ(built.exit_code, 0) << built.err;
  EXPECT_EQ(built.err, "quor build: warning: in/g.gz: damaged compressed file (truncated gzip data), skipped\n");
  EXPECT_NE(built.out.find("from 7 files, "), std::string::npos) << built.out;
  EXPECT_NE(built.out.find(" (5 decompressed, 2 HTML)"), std::string::npos) << built.out;
  EXPECT_NE(built.out.find("1 damaged compressed files"), std::string::npos) << built.out;
  fixture::QuorRun found = fixture::run_quor(dir.path(), {"find", "BASE", "zebra"});
  EXPECT_EQ(found.out,
            "in/a.txt.gz:1:a zebra\nin/a.txt.gz:3:zebra zebra again\nin/b.bz2:1:zebra\nin/c.xz:1:zebras are not zebra\n"
            "in/d.zst:3:zebra third line\nin/e.html:2:zebra\nin/f.html.gz:1:zebra\n");
  // --raw reads them as the bytes they are: compressed ones are not text,
  // and the markup is indexed.
  ASSERT_EQ(fixture::run_quor(dir.path(), {"build", "-q", "--raw", "BASE", "in"}).exit_code, 0);
  EXPECT_EQ(fixture::run_quor(dir.path(), {"find", "-l", "BASE", "class"}).out, "in/e.html\n");
}

}  // namespace
}  // namespace quor
