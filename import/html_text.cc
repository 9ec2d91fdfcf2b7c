// HTML read with libxml2's SAX interface: the events of each element and
// run of text go to a small reader, which keeps only what it wants.
#include "import/html_text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <string_view>
#include <utility>

#include "import/text_fields.h"

namespace {

struct NamedCharacter {
  std::string_view name;  // without "&" and ";"
  std::string_view numeric;  // its numeric references: "frac13" is "&#8531;"
};

constexpr NamedCharacter kNamedCharacters[] = {
#include "import/html_entities.inc"
};

// The numeric references that stand for the character named `name`, or
// nothing if HTML5 names no such character.
std::string_view numeric_text_of(std::string_view name) {
  const auto* end = std::end(kNamedCharacters);
  const auto* found = std::lower_bound(std::begin(kNamedCharacters), end, name,
                                       [](const NamedCharacter& one, std::string_view key) { return one.name < key; });
  return found != end && found->name == name ? found->numeric : std::string_view();
}

// The numeric references of the named one that `text` starts with, just
// after its "&", and the length of the name with its ";"; or nothing.
std::pair<std::string_view, std::size_t> named_reference(std::string_view text) {
  constexpr std::size_t kLongestName = 32;
  std::size_t length = 0;
  while (length < text.size() && length <= kLongestName &&
         std::isalnum(static_cast<unsigned char>(text[length])))
    ++length;
  if (length == 0 || length >= text.size() || text[length] != ';') return {};
  const std::string_view numeric = numeric_text_of(text.substr(0, length));
  return {numeric, numeric.empty() ? 0 : length + 1};
}

// Each "&name;" that HTML5 names, made the numeric references of its
// characters: libxml2 knows HTML 4's names only, but every number. A
// number is never markup, so "&lt;" stays text as it would have. Appended
// to `out`.
void append_with_numeric_references(std::string_view text, std::string& out) {
  for (std::size_t amp; (amp = text.find('&')) != std::string_view::npos;) {
    out.append(text.substr(0, amp + 1));
    text.remove_prefix(amp + 1);
    if (auto [numeric, length] = named_reference(text); length > 0) {
      out.pop_back();  // the "&" the numeric text begins with too
      out.append(numeric);
      text.remove_prefix(length);
    }
  }
  out.append(text);
}

// Whether text made of HTML still holds a reference: it was escaped twice.
bool holds_reference(std::string_view text) {
  for (std::size_t amp = text.find('&'); amp != std::string_view::npos; amp = text.find('&', amp + 1))
    if (text.substr(amp + 1).starts_with('#') || named_reference(text.substr(amp + 1)).second > 0)
      return true;
  return false;
}

std::string_view view_of(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// An element's name as the parser gives it: measured only by a reader
// that wants more of it than whether it is one name, as most elements
// are of no account to the reader of a page's scripts.
class ElementName {
 public:
  explicit ElementName(const xmlChar* name) : name_(name) {}
  // Byte by byte, its end with the rest, so that no byte past the end of
  // a shorter name is read.
  template <std::size_t Size>
  bool is(const char (&name)[Size]) const {
    if (!name_) return false;
    for (std::size_t i = 0; i < Size; ++i)
      if (name_[i] != static_cast<unsigned char>(name[i])) return false;
    return true;
  }
  std::string_view view() const { return view_of(name_); }

 private:
  const xmlChar* name_;
};

// Where a document of a page begins: the page's lines before it, and the
// bytes before it on its first line (a page may hold one document after
// another, each parsed on its own).
struct DocumentStart {
  std::size_t lines = 0, columns = 0;
};

// What a reader of HTML hears: each element's start (with its attributes
// as name, value, ..., null) and end, and each run of text, including a
// script's. While it hears one, line() is the page's line it is read on
// and column() the column on it, asked of the parser only by a reader
// that wants them.
class HtmlEvents {
 public:
  virtual void start(ElementName name, const xmlChar** attributes) = 0;
  virtual void end(ElementName name) = 0;
  virtual void text(std::string_view text) = 0;
  // Told by `parser`, of a document that begins at `start`.
  void hear_from(void* parser, DocumentStart start) {
    parser_ = parser;
    start_ = start;
  }

 protected:
  ~HtmlEvents() = default;
  std::size_t line() const {
    const int line = xmlSAX2GetLineNumber(parser_);
    return line > 0 ? start_.lines + static_cast<std::size_t>(line) : 0;
  }
  // The column on line() the parser is at; 0 where it cannot tell.
  std::size_t column() const {
    const int column = xmlSAX2GetColumnNumber(parser_);
    if (column <= 0) return 0;
    return (xmlSAX2GetLineNumber(parser_) == 1 ? start_.columns : 0) + static_cast<std::size_t>(column);
  }

 private:
  void* parser_ = nullptr;
  DocumentStart start_;
};

// The reader a parser tells (its _private), as the reader it is, so that
// each event goes straight to it rather than through the reader's table
// of functions: most events are of no account to it.
template <typename Reader>
Reader& reader_of(void* context) {
  return static_cast<Reader&>(*static_cast<HtmlEvents*>(static_cast<htmlParserCtxtPtr>(context)->_private));
}

template <typename Reader>
void on_start(void* context, const xmlChar* name, const xmlChar** attributes) {
  reader_of<Reader>(context).start(ElementName(name), attributes);
}
template <typename Reader>
void on_end(void* context, const xmlChar* name) {
  reader_of<Reader>(context).end(ElementName(name));
}
template <typename Reader>
void on_text(void* context, const xmlChar* text, int length) {
  reader_of<Reader>(context).text(
      std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
}

// A handler that tells a Reader (the parser's _private) each event.
template <typename Reader>
htmlSAXHandler telling_handler() {
  htmlSAXHandler handler;
  std::memset(&handler, 0, sizeof handler);
  handler.startElement = on_start<Reader>;
  handler.endElement = on_end<Reader>;
  handler.characters = on_text<Reader>;
  handler.ignorableWhitespace = on_text<Reader>;
  handler.cdataBlock = on_text<Reader>;
  return handler;
}

// Makes a parser forgive every fault, never touch the network, read
// `encoding` (or what the page declares, if null) and tell `events`.
void set_up(htmlParserCtxtPtr context, const char* encoding, HtmlEvents& events, DocumentStart start = {}) {
  context->_private = &events;
  events.hear_from(context, start);
  int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
  if (encoding) {
    options |= HTML_PARSE_IGNORE_ENC;
    // UTF-8 is read as it is: a converter to it would copy the page whole.
    if (std::string_view(encoding) == "UTF-8")
      xmlSwitchEncoding(context, XML_CHAR_ENCODING_UTF8);
    else if (xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding))
      xmlSwitchToEncoding(context, handler);
  }
  htmlCtxtUseOptions(context, options);
}

// libxml2's reader of input: the next piece of the text left in `context`.
int read_piece(void* context, char* into, int room) {
  std::string_view& rest = *static_cast<std::string_view*>(context);
  const std::size_t length = std::min(rest.size(), static_cast<std::size_t>(room));
  std::memcpy(into, rest.data(), length);
  rest.remove_prefix(length);
  return static_cast<int>(length);
}

// Runs libxml2's reader of files over `bytes`, telling `events` through
// `handler`. It reads through a window, as a file is, so that a long page
// is not copied whole (as a parser made for memory or the push parser
// would copy it, the push parser a script whole until its end), and on
// past the end of a document (a second <html>, a script after </html>).
void read_html(std::string_view bytes, const char* encoding, const htmlSAXHandler& handler, HtmlEvents& events) {
  htmlParserCtxtPtr context = htmlNewParserCtxt();
  if (!context) return;
  xmlParserInputBufferPtr buffer = xmlParserInputBufferCreateIO(read_piece, nullptr, &bytes, XML_CHAR_ENCODING_NONE);
  xmlParserInputPtr input = buffer ? xmlNewIOInputStream(context, buffer, XML_CHAR_ENCODING_NONE) : nullptr;
  if (!input) {
    if (buffer) xmlFreeParserInputBuffer(buffer);
    htmlFreeParserCtxt(context);
    return;
  }
  inputPush(context, input);
  *context->sax = handler;
  set_up(context, encoding, events);
  htmlParseDocument(context);
  if (context->myDoc) xmlFreeDoc(context->myDoc);
  htmlFreeParserCtxt(context);
}

// The largest text the push parser is given: it holds a copy of it all.
constexpr std::size_t kLargestPushed = 1024 * 1024;

// The name of the character set a parser reads in now, or empty where it
// reads bytes as they come; copied, as it goes with the parser.
std::string encoding_read(htmlParserCtxtPtr context) {
  const xmlParserInputPtr input = context->input;
  return input && input->buf && input->buf->encoder ? input->buf->encoder->name : "";
}

// What the push parser read of a text: its first document, that many
// bytes, in that character set at its end.
struct DocumentRead {
  std::size_t bytes = 0;
  std::string encoding;  // empty: as the bytes come
};

// Runs libxml2's push parser over the first document of `bytes`, given in
// one piece, telling `events` through `handler`. It stops where the
// document ends and more follows.
DocumentRead push_document(std::string_view bytes, const char* encoding, htmlSAXHandler handler, HtmlEvents& events,
                           DocumentStart start) {
  htmlParserCtxtPtr context = htmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr, XML_CHAR_ENCODING_NONE);
  if (!context) return {};
  set_up(context, encoding, events, start);
  htmlParseChunk(context, bytes.data(), static_cast<int>(bytes.size()), 1);
  const long consumed = xmlByteConsumed(context);
  DocumentRead read{consumed > 0 ? std::min(static_cast<std::size_t>(consumed), bytes.size()) : bytes.size(),
                    encoding ? std::string(encoding) : encoding_read(context)};
  if (context->myDoc) xmlFreeDoc(context->myDoc);
  htmlFreeParserCtxt(context);
  return read;
}

// Runs the push parser over `bytes`, document after document: each read
// on from where the last ended, on the lines after it, in the character
// set it ended in.
void push_html(std::string_view bytes, const char* encoding, const htmlSAXHandler& handler, HtmlEvents& events) {
  DocumentStart start;
  for (std::string next_encoding;;) {
    DocumentRead read = push_document(bytes, encoding, handler, events, start);
    if (read.bytes == 0 || read.bytes >= bytes.size()) return;
    const std::string_view done = bytes.substr(0, read.bytes);
    start.lines += static_cast<std::size_t>(std::count(done.begin(), done.end(), '\n'));
    const std::size_t last_line_end = done.rfind('\n');
    start.columns = last_line_end == std::string_view::npos ? start.columns + done.size()
                                                            : done.size() - last_line_end - 1;
    bytes.remove_prefix(read.bytes);
    next_encoding = std::move(read.encoding);
    encoding = next_encoding.empty() ? nullptr : next_encoding.c_str();
  }
}

// The one parse of a page or fragment, telling `events` through `handler`:
// by the push parser, which costs a page of bench's set about 50,000
// instructions fewer (4.5% of a dry run's), where the text is not long;
// else by the reader of files, in bounded memory.
void parse_html(std::string_view bytes, const char* encoding, const htmlSAXHandler& handler, HtmlEvents& events) {
  if (bytes.size() <= kLargestPushed) push_html(bytes, encoding, handler, events);
  else read_html(bytes, encoding, handler, events);
}

// What `Reader(arguments...)` hears of `bytes`, parsed once.
template <typename Reader, typename... Arguments>
Reader parsed_html(std::string_view bytes, const char* encoding, const Arguments&... arguments) {
  Reader reader(arguments...);
  parse_html(bytes, encoding, telling_handler<Reader>(), reader);
  return reader;
}

std::string_view attribute(const xmlChar** attributes, std::string_view name) {
  for (const xmlChar** at = attributes; at && at[0]; at += 2)
    if (view_of(at[0]) == name) return view_of(at[1]);
  return {};
}

// "application/ld+json", in any case, with parameters or without.
bool is_json_ld_type(std::string_view type) {
  return equals_ignoring_case(trim(type.substr(0, type.find(';'))), "application/ld+json");
}

// Takes a page's address from a <link rel="canonical">, else from
// <meta property="og:url">, the first of each; `attribute` gives an
// attribute's value by name, empty if it has none.
template <typename Attributes>
void note_url(PageScripts& found, std::string_view element, Attributes attribute) {
  if (!found.url.empty()) return;
  if (element == "link" && equals_ignoring_case(attribute("rel"), "canonical")) found.url = attribute("href");
  if (element == "meta" && attribute("property") == "og:url") found.url = attribute("content");
}

// The JSON-LD blocks and address a parse of a page reports, the blocks'
// text gathered in one string.
class ScriptFinder final : public HtmlEvents {
 public:
  ScriptFinder() { found_.held = std::make_unique<std::string>(); }
  void start(ElementName name, const xmlChar** attributes) override {
    if (name.is("script") && is_json_ld_type(attribute(attributes, "type"))) {
      in_json_ = true;
      const std::size_t first = line();
      // Told before the start tag's ">" is passed: the text begins after it.
      const std::size_t column_of_close = column();
      found_.json_ld.push_back({{}, first, first, column_of_close == 0 ? 0 : column_of_close + 1});
      starts_.push_back(found_.held->size());
    } else if (name.is("link") || name.is("meta")) {
      note_url(found_, name.view(), [&](std::string_view key) { return attribute(attributes, key); });
    }
  }
  void end(ElementName name) override {
    if (!in_json_ || !name.is("script")) return;
    in_json_ = false;
    found_.json_ld.back().last_line = line();
  }
  void text(std::string_view text) override {
    if (in_json_) found_.held->append(text);
  }
  // What was found, once all is heard: each block pointed at its text.
  PageScripts found() && {
    const std::string_view held = *found_.held;
    for (std::size_t n = 0; n < starts_.size(); ++n) {
      const std::size_t end = n + 1 < starts_.size() ? starts_[n + 1] : held.size();
      found_.json_ld[n].text = held.substr(starts_[n], end - starts_[n]);
    }
    return std::move(found_);
  }

 private:
  PageScripts found_;
  std::vector<std::size_t> starts_;
  bool in_json_ = false;
};

// Elements that stand as paragraphs of their own.
bool is_block(std::string_view name) {
  for (std::string_view block : {"p", "li", "div", "tr", "h1", "h2", "h3", "h4", "h5", "h6", "ol", "ul",
                                 "section", "article", "blockquote", "dd", "dt", "table"})
    if (name == block) return true;
  return false;
}

bool is_blank(std::string_view text) { return trim(text).empty(); }

// The text of a fragment, with a break where a block or <br> stood: a
// break waits until text follows, so none leads, trails or doubles.
class TextCollector final : public HtmlEvents {
 public:
  // `expected` is about how long the text is: the source it is made from.
  TextCollector(bool line_ends_are_blanks, std::size_t expected) : line_ends_are_blanks_(line_ends_are_blanks) {
    text_.reserve(expected);  // grown, a long text is held twice
  }
  void start(ElementName element, const xmlChar**) override {
    const std::string_view name = element.view();
    if (name == "script" || name == "style") ++hidden_;
    else if (name == "br") pending_ = std::max(pending_, kLineBreak);
    else if (is_block(name)) pending_ = kParagraphBreak;
  }
  void end(ElementName element) override {
    const std::string_view name = element.view();
    if (name == "script" || name == "style") {
      if (hidden_ > 0) --hidden_;
    } else if (is_block(name)) {
      pending_ = kParagraphBreak;
    }
  }
  void text(std::string_view text) override {
    if (hidden_ > 0) return;
    if (line_ends_are_blanks_ && is_blank(text)) {
      if (pending_ == 0) text_.push_back(' ');
      return;
    }
    if (text_.empty() || pending_ > 0) {
      const std::size_t start = text.find_first_not_of(" \t\r\n");
      if (start == std::string_view::npos) return;
      text.remove_prefix(start);
    }
    if (!text_.empty() && pending_ > 0) text_.append(pending_ == kParagraphBreak ? "\n\n" : "\n");
    pending_ = 0;
    for (char c : text) text_.push_back(line_ends_are_blanks_ && (c == '\n' || c == '\r') ? ' ' : c);
  }
  std::string& collected() { return text_; }

 private:
  static constexpr int kLineBreak = 1, kParagraphBreak = 2;
  std::string text_;
  const bool line_ends_are_blanks_;
  int hidden_ = 0;
  int pending_ = 0;
};

// Whether `text` holds a "<" or an "&": one pass, where find_first_of
// would search its set once for every byte.
bool holds_markup_or_reference(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c == '<' || c == '&'; });
}

}  // namespace

PageScripts read_page_scripts(const std::string& page, const char* encoding) {
  return parsed_html<ScriptFinder>(page, encoding).found();
}

std::string declared_charset(std::string_view page) {
  const std::string lower = lower_ascii(page);
  for (std::size_t meta = lower.find("<meta"); meta != std::string::npos; meta = lower.find("<meta", meta + 1)) {
    const std::string_view tag = std::string_view(lower).substr(meta, lower.find('>', meta) - meta);
    const std::size_t at = tag.find("charset");
    if (at == std::string_view::npos) continue;
    std::string_view value = trim(tag.substr(at + 7));
    if (!value.starts_with('=')) continue;
    value = trim(value.substr(1));
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) value.remove_prefix(1);
    return std::string(value.substr(0, value.find_first_of("\"'; /")));
  }
  return "";
}

bool holds_markup(std::string_view fragment) {
  for (std::size_t at = fragment.find('<'); at != std::string_view::npos; at = fragment.find('<', at + 1)) {
    if (at + 1 >= fragment.size()) break;
    const char next = fragment[at + 1];
    if (std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!') return true;
  }
  return false;
}

std::string html_text(const std::string& fragment) {
  if (!holds_markup_or_reference(fragment)) return fragment;
  std::string text;
  for (int round = 0; round < 2; ++round) {
    // A second round reads text, whose line ends are the breaks the first made.
    const std::string_view source = round == 0 ? std::string_view(fragment) : text;
    std::string document = "<html><body>";
    document.reserve(source.size() + 32);  // a long text is copied once
    append_with_numeric_references(source, document);
    document.append("</body></html>");
    text = std::move(
        parsed_html<TextCollector>(document, "UTF-8", round == 0 && holds_markup(fragment), source.size())
            .collected());
    if (!holds_reference(text)) break;
  }
  return text;
}

const char* libxml_encoding_name(Charset page) {
  switch (page) {
    case Charset::kUtf8: return "UTF-8";
    case Charset::kCp437: return "IBM437";
    case Charset::kLatin1: return "ISO-8859-1";
    case Charset::kCp1252: return "windows-1252";
  }
  return nullptr;
}
