#include "quor/source_formats.h"

#include <bzlib.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>

namespace quor {

namespace {

bool ends_with_nocase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
  return true;
}

}  // namespace

SourceFormat format_of_name(std::string_view name) {
  SourceFormat f;
  for (std::string_view ext : {".gz", ".bz2", ".xz", ".zst"}) {
    if (ends_with_nocase(name, ext)) {
      f.compressed = true;
      name.remove_suffix(ext.size());
      break;
    }
  }
  for (std::string_view ext : {".html", ".htm", ".xhtml"})
    if (ends_with_nocase(name, ext)) f.html = true;
  return f;
}

namespace {

// Appends decoded bytes, refusing to pass `limit`.
class Sink {
 public:
  Sink(std::string& out, size_t limit) : out_(out), limit_(limit) {}
  bool add(const uint8_t* p, size_t n, std::string& error) {
    if (out_.size() + n > limit_) {
      error = "more than " + std::to_string(limit_ >> 20) + " MB of text";
      return false;
    }
    out_.append(reinterpret_cast<const char*>(p), n);
    return true;
  }

 private:
  std::string& out_;
  size_t limit_;
};

constexpr size_t kChunk = 65536;

bool gunzip(std::span<const uint8_t> in, Sink& sink, std::string& error) {
  z_stream z{};
  if (inflateInit2(&z, 15 + 32) != Z_OK) {
    error = "out of memory";
    return false;
  }
  std::unique_ptr<z_stream, decltype(&inflateEnd)> end(&z, inflateEnd);
  std::array<uint8_t, kChunk> buf;
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  for (;;) {
    z.next_out = buf.data();
    z.avail_out = buf.size();
    const int rc = inflate(&z, Z_NO_FLUSH);
    if (!sink.add(buf.data(), buf.size() - z.avail_out, error)) return false;
    if (rc == Z_STREAM_END) {
      // Members one after another are one text, as zcat reads them; what
      // follows the last one that is not a member is ignored.
      if (z.avail_in < 2 || z.next_in[0] != 0x1f || z.next_in[1] != 0x8b) return true;
      inflateReset(&z);
      continue;
    }
    if (rc == Z_BUF_ERROR && z.avail_in == 0) {
      error = "truncated gzip data";
      return false;
    }
    if (rc != Z_OK) {
      error = z.msg ? std::string("gzip data: ") + z.msg : "damaged gzip data";
      return false;
    }
  }
}

bool bunzip2(std::span<const uint8_t> in, Sink& sink, std::string& error) {
  std::array<char, kChunk> buf;
  size_t at = 0;
  while (at < in.size()) {
    bz_stream b{};
    if (BZ2_bzDecompressInit(&b, 0, 0) != BZ_OK) {
      error = "out of memory";
      return false;
    }
    b.next_in = const_cast<char*>(reinterpret_cast<const char*>(in.data() + at));
    b.avail_in = static_cast<unsigned>(std::min<size_t>(in.size() - at, UINT32_MAX));
    int rc = BZ_OK;
    while (rc == BZ_OK) {
      b.next_out = buf.data();
      b.avail_out = buf.size();
      rc = BZ2_bzDecompress(&b);
      if ((rc == BZ_OK || rc == BZ_STREAM_END) &&
          !sink.add(reinterpret_cast<const uint8_t*>(buf.data()), buf.size() - b.avail_out, error)) {
        BZ2_bzDecompressEnd(&b);
        return false;
      }
      if (rc == BZ_OK && b.avail_in == 0 && b.avail_out != 0) rc = BZ_UNEXPECTED_EOF;
    }
    const size_t used = static_cast<size_t>(reinterpret_cast<const uint8_t*>(b.next_in) - (in.data() + at));
    BZ2_bzDecompressEnd(&b);
    if (rc != BZ_STREAM_END) {
      error = rc == BZ_UNEXPECTED_EOF ? "truncated bzip2 data" : "damaged bzip2 data";
      return false;
    }
    at += used;
    // Streams one after another, as bzcat reads them.
    if (in.size() - at < 3 || std::memcmp(in.data() + at, "BZh", 3) != 0) return true;
  }
  return true;
}

bool unxz(std::span<const uint8_t> in, Sink& sink, std::string& error) {
  lzma_stream x = LZMA_STREAM_INIT;
  if (lzma_stream_decoder(&x, UINT64_MAX, LZMA_CONCATENATED) != LZMA_OK) {
    error = "out of memory";
    return false;
  }
  std::unique_ptr<lzma_stream, decltype(&lzma_end)> end(&x, lzma_end);
  std::array<uint8_t, kChunk> buf;
  x.next_in = in.data();
  x.avail_in = in.size();
  for (;;) {
    x.next_out = buf.data();
    x.avail_out = buf.size();
    const lzma_ret rc = lzma_code(&x, LZMA_FINISH);
    if (!sink.add(buf.data(), buf.size() - x.avail_out, error)) return false;
    if (rc == LZMA_STREAM_END) return true;
    if (rc == LZMA_OK) continue;
    error = rc == LZMA_BUF_ERROR ? "truncated xz data" : "damaged xz data";
    return false;
  }
}

bool unzstd(std::span<const uint8_t> in, Sink& sink, std::string& error) {
  std::unique_ptr<ZSTD_DStream, decltype(&ZSTD_freeDStream)> z(ZSTD_createDStream(), ZSTD_freeDStream);
  if (!z) {
    error = "out of memory";
    return false;
  }
  std::array<uint8_t, kChunk> buf;
  ZSTD_inBuffer input{in.data(), in.size(), 0};
  size_t rc = 0;
  while (input.pos < input.size) {
    ZSTD_outBuffer output{buf.data(), buf.size(), 0};
    rc = ZSTD_decompressStream(z.get(), &output, &input);
    if (ZSTD_isError(rc)) {
      error = std::string("zstd data: ") + ZSTD_getErrorName(rc);
      return false;
    }
    if (!sink.add(buf.data(), output.pos, error)) return false;
  }
  // What the last frame still holds back.
  while (rc != 0) {
    ZSTD_outBuffer output{buf.data(), buf.size(), 0};
    rc = ZSTD_decompressStream(z.get(), &output, &input);
    if (ZSTD_isError(rc) || output.pos == 0) {
      error = "truncated zstd data";
      return false;
    }
    if (!sink.add(buf.data(), output.pos, error)) return false;
  }
  return true;
}

bool starts_with(std::span<const uint8_t> in, std::initializer_list<uint8_t> magic) {
  if (in.size() < magic.size()) return false;
  return std::equal(magic.begin(), magic.end(), in.begin());
}

}  // namespace

bool decompress(std::span<const uint8_t> raw, size_t limit, std::string& out, std::string& error) {
  out.clear();
  Sink sink(out, limit);
  // The format is told by the file's first bytes, whatever its name says.
  if (starts_with(raw, {0x1f, 0x8b})) return gunzip(raw, sink, error);
  if (starts_with(raw, {'B', 'Z', 'h'})) return bunzip2(raw, sink, error);
  if (starts_with(raw, {0xfd, '7', 'z', 'X', 'Z', 0x00})) return unxz(raw, sink, error);
  if (starts_with(raw, {0x28, 0xb5, 0x2f, 0xfd})) return unzstd(raw, sink, error);
  error = "not a compressed file";
  return false;
}

namespace {

// Elements whose content is not text.
bool skipped_element(std::string_view name) {
  for (std::string_view s : {"script", "style", "template", "noscript", "svg", "math"})
    if (name == s) return true;
  return false;
}

// Elements that stand on lines of their own.
bool block_element(std::string_view name) {
  static constexpr std::string_view kBlocks[] = {
      "address", "article", "aside",    "blockquote", "body",   "caption", "center", "dd",       "details",
      "dialog",  "dir",     "div",      "dl",         "dt",     "fieldset", "figcaption", "figure", "footer",
      "form",    "frame",   "frameset", "h1",         "h2",     "h3",      "h4",     "h5",       "h6",
      "head",    "header",  "hgroup",   "hr",         "html",   "legend",  "li",     "listing",  "main",
      "menu",    "nav",     "ol",       "option",     "p",      "plaintext", "pre",  "section",  "summary",
      "table",   "tbody",   "td",       "tfoot",      "th",     "thead",   "title",  "tr",       "ul",
      "xmp"};
  return std::find(std::begin(kBlocks), std::end(kBlocks), name) != std::end(kBlocks);
}

// The text of a document as the parser reads it (its SAX events): each
// piece of character data comes with the line the parser stands on after
// it, so the line each piece begins on is known exactly.
class TextWalk {
 public:
  explicit TextWalk(htmlParserCtxtPtr ctxt) : ctxt_(ctxt) {}
  std::vector<TextLine> lines;

  void start(std::string_view name) {
    if (skip_ > 0 || skipped_element(name)) {
      ++skip_;
      return;
    }
    if (name == "br") {
      end_line();
      return;
    }
    if (block_element(name)) end_line();
    if (preformatted(name)) ++pre_;
  }

  void end(std::string_view name) {
    if (skip_ > 0) {
      --skip_;
      return;
    }
    if (block_element(name)) end_line();
    if (preformatted(name) && pre_ > 0) --pre_;
    // A cell is a column of its row: set off by a space.
    if (name == "td" || name == "th") space_ = true;
  }

  void characters(std::string_view s) {
    if (skip_ > 0) return;
    const long after = ctxt_->input ? ctxt_->input->line : 1;
    const long newlines = static_cast<long>(std::count(s.begin(), s.end(), '\n'));
    uint32_t source = static_cast<uint32_t>(std::max(1L, after - newlines));
    for (char c : s) {
      const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
      if (c == '\n') {
        // Text keeps to the lines of its source, so that a line found is a
        // line of the file; in <pre> an empty line is kept too.
        if (pre_ > 0 && line_.empty()) lines.push_back(TextLine{source, {}});
        end_line();
        ++source;
        continue;
      }
      if (pre_ > 0) {
        if (c != '\r') put(c, source);
        continue;
      }
      if (blank) {
        space_ = !line_.empty();
        continue;
      }
      if (space_) line_.push_back(' ');
      space_ = false;
      put(c, source);
    }
  }

  void end_line() {
    if (!line_.empty()) lines.push_back(TextLine{line_source_, line_});
    line_.clear();
    space_ = false;
  }

 private:
  static bool preformatted(std::string_view name) {
    return name == "pre" || name == "xmp" || name == "listing" || name == "plaintext" || name == "textarea";
  }

  void put(char c, uint32_t source) {
    if (line_.empty()) line_source_ = source;
    line_.push_back(c);
  }

  htmlParserCtxtPtr ctxt_;
  std::string line_;
  uint32_t line_source_ = 1;
  bool space_ = false;
  int skip_ = 0;  // depth inside an element whose content is not text
  int pre_ = 0;   // depth inside preformatted elements
};

TextWalk& walk_of(void* ctx) {
  return *static_cast<TextWalk*>(static_cast<htmlParserCtxtPtr>(ctx)->_private);
}

std::string_view name_of(const xmlChar* name) {
  return name ? std::string_view(reinterpret_cast<const char*>(name)) : std::string_view();
}

}  // namespace

std::vector<TextLine> html_text(std::string_view html) {
  // The parser's tables are set up once, before any thread parses.
  static std::once_flag init;
  std::call_once(init, [] { xmlInitParser(); });
  if (html.empty()) return {};
  // One document at a time: linked into this program statically the
  // parser keeps global state that parsers on two threads at once corrupt
  // (seen as heap damage reading a tree of HTML files side by side).
  static std::mutex one_at_a_time;
  std::lock_guard<std::mutex> parsing(one_at_a_time);
  std::unique_ptr<htmlParserCtxt, decltype(&htmlFreeParserCtxt)> ctxt(
      htmlCreateMemoryParserCtxt(html.data(), static_cast<int>(std::min<size_t>(html.size(), INT32_MAX))),
      htmlFreeParserCtxt);
  if (!ctxt) return {};
  TextWalk walk(ctxt.get());
  // Only the events that make text: no tree is built.
  xmlSAXHandler& sax = *ctxt->sax;
  std::memset(&sax, 0, sizeof sax);
  sax.initialized = 1;
  sax.startElement = [](void* c, const xmlChar* name, const xmlChar**) { walk_of(c).start(name_of(name)); };
  sax.endElement = [](void* c, const xmlChar* name) { walk_of(c).end(name_of(name)); };
  sax.characters = [](void* c, const xmlChar* text, int n) {
    walk_of(c).characters(std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(n)));
  };
  sax.cdataBlock = sax.characters;
  sax.ignorableWhitespace = sax.characters;
  ctxt->_private = &walk;
  ctxt->userData = ctxt.get();
  htmlCtxtUseOptions(ctxt.get(), HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  htmlParseDocument(ctxt.get());
  walk.end_line();
  // Lines never go back (a parser's guess is kept in order).
  uint32_t last = 1;
  for (TextLine& l : walk.lines) last = l.source_line = std::max(last, l.source_line);
  return std::move(walk.lines);
}

}  // namespace quor
