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

// What a reader of HTML hears: each element's start (with its attributes
// as name, value, ..., null) and end, with the page's line it is read on,
// and each run of text, including a script's.
class HtmlEvents {
 public:
  virtual void start(std::string_view name, const xmlChar** attributes, std::size_t line) = 0;
  virtual void end(std::string_view name, std::size_t line) = 0;
  virtual void text(std::string_view text) = 0;

 protected:
  ~HtmlEvents() = default;
};

std::string_view view_of(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

HtmlEvents& events_of(void* context) {
  return *static_cast<HtmlEvents*>(static_cast<htmlParserCtxtPtr>(context)->_private);
}

std::size_t line_of(void* context) {
  const int line = xmlSAX2GetLineNumber(context);
  return line > 0 ? static_cast<std::size_t>(line) : 0;
}

void on_start(void* context, const xmlChar* name, const xmlChar** attributes) {
  events_of(context).start(view_of(name), attributes, line_of(context));
}
void on_end(void* context, const xmlChar* name) { events_of(context).end(view_of(name), line_of(context)); }
void on_text(void* context, const xmlChar* text, int length) {
  events_of(context).text(std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
}

// libxml2's reader of input: the next piece of the text left in `context`.
int read_piece(void* context, char* into, int room) {
  std::string_view& rest = *static_cast<std::string_view*>(context);
  const std::size_t length = std::min(rest.size(), static_cast<std::size_t>(room));
  std::memcpy(into, rest.data(), length);
  rest.remove_prefix(length);
  return static_cast<int>(length);
}

// Runs libxml2's HTML parser over `bytes`, forgiving every fault, never
// touching the network, and telling `events` what it reads.
void parse_html(const std::string& bytes, const char* encoding, HtmlEvents& events) {
  // Read through a window, as a file is: a parser made for memory would
  // copy the page whole first.
  std::string_view rest = bytes;
  htmlParserCtxtPtr context = htmlNewParserCtxt();
  if (!context) return;
  xmlParserInputBufferPtr buffer = xmlParserInputBufferCreateIO(read_piece, nullptr, &rest, XML_CHAR_ENCODING_NONE);
  xmlParserInputPtr input = buffer ? xmlNewIOInputStream(context, buffer, XML_CHAR_ENCODING_NONE) : nullptr;
  if (!input) {
    if (buffer) xmlFreeParserInputBuffer(buffer);
    htmlFreeParserCtxt(context);
    return;
  }
  inputPush(context, input);
  std::memset(context->sax, 0, sizeof(*context->sax));
  context->sax->startElement = on_start;
  context->sax->endElement = on_end;
  context->sax->characters = on_text;
  context->sax->ignorableWhitespace = on_text;
  context->sax->cdataBlock = on_text;
  context->_private = &events;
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
  htmlParseDocument(context);
  if (context->myDoc) xmlFreeDoc(context->myDoc);
  htmlFreeParserCtxt(context);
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

// The JSON-LD blocks and address a parse of a page reports, each block's
// text gathered in `held`.
class ScriptFinder final : public HtmlEvents {
 public:
  explicit ScriptFinder(PageScripts& found) : found_(found) { found_.held = std::make_unique<std::string>(); }
  void start(std::string_view name, const xmlChar** attributes, std::size_t line) override {
    if (name == "script" && is_json_ld_type(attribute(attributes, "type"))) {
      in_json_ = true;
      found_.json_ld.push_back({{}, line, line});
      starts_.push_back(found_.held->size());
    } else if (name == "link" || name == "meta") {
      note_url(found_, name, [&](std::string_view key) { return attribute(attributes, key); });
    }
  }
  void end(std::string_view name, std::size_t line) override {
    if (name != "script" || !in_json_) return;
    in_json_ = false;
    found_.json_ld.back().last_line = line;
  }
  void text(std::string_view text) override {
    if (in_json_) found_.held->append(text);
  }
  // Points each block at its text, once all is held.
  void finish() {
    const std::string_view held = *found_.held;
    for (std::size_t n = 0; n < starts_.size(); ++n) {
      const std::size_t end = n + 1 < starts_.size() ? starts_[n + 1] : held.size();
      found_.json_ld[n].text = held.substr(starts_[n], end - starts_[n]);
    }
  }

 private:
  PageScripts& found_;
  std::vector<std::size_t> starts_;
  bool in_json_ = false;
};

bool is_blank_byte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// What may begin and continue a tag's or an attribute's name, to libxml2.
bool is_name_start(char c) { return is_letter(c) || c == '_' || c == ':' || c == '.'; }
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9') || c == '-'; }

bool starts_ignoring_case(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && equals_ignoring_case(text.substr(0, start.size()), start);
}

// A value kept as it is written: libxml2 would decode a reference in it.
bool is_plain_value(std::string_view value) {
  return value.find('&') == std::string_view::npos &&
         std::none_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Script text libxml2 gives as it is: none of the control characters (nor
// U+FFFE, U+FFFF) it drops.
bool is_plain_script(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 && !is_blank_byte(c)) return false;
  return text.find("\xEF\xBF\xBE") == std::string_view::npos && text.find("\xEF\xBF\xBF") == std::string_view::npos;
}

// Reads a page a tag at a time as libxml2's HTML parser does (comments,
// quoted attributes, scripts and styles read raw to their end tag),
// keeping what ScriptFinder keeps; false where libxml2 would read it some
// way of its own, which the scan then leaves to it.
class PageScanner {
 public:
  explicit PageScanner(std::string_view page) : page_(page) {}

  bool scan() {
    if (page_.find('\0') != std::string_view::npos || page_.starts_with("\xEF\xBB\xBF")) return false;
    for (at_ = page_.find('<'); at_ != std::string_view::npos; at_ = page_.find('<', at_))
      if (!markup()) return false;
    return true;
  }
  PageScripts& found() { return found_; }

 private:
  struct Attribute {
    std::string_view name, value;
  };

  bool markup() {
    const std::string_view rest = page_.substr(at_);
    if (rest.starts_with("<!--")) return comment();
    if (starts_ignoring_case(rest, "<!DOCTYPE")) return doctype();
    if (rest.starts_with("<!") || rest.starts_with("<?")) return false;
    if (rest.starts_with("</")) return end_tag(at_ + 2) != std::string_view::npos;
    if (rest.size() > 1 && is_letter(rest[1])) return element();
    ++at_;  // a "<" of text
    return true;
  }

  // "<!-->" and "--!>" are read differently by libxml2's versions.
  bool comment() {
    const std::size_t start = at_ + 4;
    const std::size_t end = page_.find("-->", start);
    if (end == std::string_view::npos || page_.substr(start).starts_with(">") ||
        page_.substr(start).starts_with("->") || page_.substr(start, end - start).find("--!>") != std::string_view::npos)
      return false;
    at_ = end + 3;
    return true;
  }

  // Ends at the first ">", as long as no quoted literal may hold it.
  bool doctype() {
    const std::size_t end = page_.find('>', at_);
    if (end == std::string_view::npos) return false;
    const std::string_view declaration = page_.substr(at_, end - at_);
    if (declaration.find('\'') != std::string_view::npos || std::count(declaration.begin(), declaration.end(), '"') % 2)
      return false;
    at_ = end + 1;
    return true;
  }

  // The end tag whose name begins at `from`: the place past it, or npos
  // if it is not a plain one.
  std::size_t end_tag(std::size_t from) {
    if (from >= page_.size() || !is_letter(page_[from])) return std::string_view::npos;
    std::size_t at = from;
    while (at < page_.size() && is_name_char(page_[at])) ++at;
    at = skip_blanks(at);
    if (at >= page_.size() || page_[at] != '>') return std::string_view::npos;
    at_ = at + 1;
    return at;
  }

  std::size_t skip_blanks(std::size_t at) const {
    while (at < page_.size() && is_blank_byte(page_[at])) ++at;
    return at;
  }

  // A name from `at`, moved past; empty if none, or one libxml2 would cut.
  std::string_view name_at(std::size_t& at) const {
    const std::size_t start = at;
    while (at < page_.size() && is_name_char(page_[at])) ++at;
    return at - start < 100 ? page_.substr(start, at - start) : std::string_view();
  }

  bool element() {
    std::size_t at = at_ + 1;
    const std::string_view name = name_at(at);
    attributes_.clear();
    bool quoted_gt = false;
    for (at = skip_blanks(at); at < page_.size() && page_[at] != '>' && !page_.substr(at).starts_with("/>");
         at = skip_blanks(at)) {
      if (!is_name_start(page_[at])) return false;
      Attribute attribute{name_at(at), {}};
      if (attribute.name.empty()) return false;
      if (at = skip_blanks(at); at < page_.size() && page_[at] == '=') {
        if (!value_at(at = skip_blanks(at + 1), attribute.value, quoted_gt)) return false;
        at += attribute.value.size();
      }
      attributes_.push_back(attribute);
    }
    if (name.empty() || at >= page_.size()) return false;
    // libxml2 passes over a misplaced <html>, <head> or <body> to its first ">".
    if (quoted_gt && (equals_ignoring_case(name, "html") || equals_ignoring_case(name, "head") ||
                      equals_ignoring_case(name, "body")))
      return false;
    const bool closed = page_[at] == '/';
    at_ = at + (closed ? 2 : 1);
    if (!equals_ignoring_case(name, "script") && !equals_ignoring_case(name, "style")) return keep(name);
    return !closed && raw_text(name, at);
  }

  // The value at `at` (past its quote, if quoted); false if it is not closed.
  bool value_at(std::size_t& at, std::string_view& value, bool& quoted_gt) const {
    if (at >= page_.size()) return false;
    if (const char quote = page_[at]; quote == '"' || quote == '\'') {
      const std::size_t end = page_.find(quote, ++at);
      if (end == std::string_view::npos) return false;
      value = page_.substr(at, end - at);
      quoted_gt = quoted_gt || value.find('>') != std::string_view::npos;
      ++at;  // the closing quote; the caller passes over the value
      return true;
    }
    std::size_t end = at;
    while (end < page_.size() && !is_blank_byte(page_[end]) && page_[end] != '>') ++end;
    value = page_.substr(at, end - at);
    return !value.empty();
  }

  std::string_view attribute(std::string_view name) const {
    for (const Attribute& one : attributes_)
      if (equals_ignoring_case(one.name, name)) return one.value;
    return {};
  }

  bool keep(std::string_view name) {
    if (!equals_ignoring_case(name, "link") && !equals_ignoring_case(name, "meta")) return true;
    bool plain = true;
    note_url(found_, lower_ascii(name), [&](std::string_view key) {
      const std::string_view value = attribute(key);
      plain = plain && is_plain_value(value);
      return value;
    });
    return plain;
  }

  // A script's or style's text, up to its end tag, which `at` is the ">"
  // of the start tag before. At its start libxml2 reads a tag as a tag.
  bool raw_text(std::string_view name, std::size_t at) {
    const std::size_t start = at + 1;
    std::size_t close = page_.find("</", start);
    while (close != std::string_view::npos && !starts_ignoring_case(page_.substr(close + 2), name))
      close = page_.find("</", close + 2);
    if (const std::string_view rest = page_.substr(start);
        rest.size() > 1 && rest[0] == '<' && (is_name_start(rest[1]) || (rest[1] == '/' && close != start)))
      return false;
    // libxml2 ends the text at "</scripts" too, but not the element.
    if (close == std::string_view::npos || (close + 2 + name.size() < page_.size() &&
                                            is_name_char(page_[close + 2 + name.size()])))
      return false;
    const std::size_t first_line = line_at(at);
    const std::size_t end = end_tag(close + 2);
    if (end == std::string_view::npos) return false;
    if (!equals_ignoring_case(name, "script") || !is_json_ld_type(attribute("type"))) return true;
    const std::string_view text = page_.substr(start, close - start);
    if (!is_plain_value(attribute("type")) || !is_plain_script(text)) return false;
    found_.json_ld.push_back({text, first_line, line_at(end)});
    return true;
  }

  // The page's line that `at` stands on, from 1; `at` never goes back.
  std::size_t line_at(std::size_t at) {
    line_ += static_cast<std::size_t>(std::count(page_.begin() + static_cast<std::ptrdiff_t>(counted_),
                                                 page_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    counted_ = at;
    return line_;
  }

  std::string_view page_;
  std::size_t at_ = 0;
  std::size_t line_ = 1, counted_ = 0;
  std::vector<Attribute> attributes_;
  PageScripts found_;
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
  void start(std::string_view name, const xmlChar**, std::size_t) override {
    if (name == "script" || name == "style") ++hidden_;
    else if (name == "br") pending_ = std::max(pending_, kLineBreak);
    else if (is_block(name)) pending_ = kParagraphBreak;
  }
  void end(std::string_view name, std::size_t) override {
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

}  // namespace

PageScripts read_page_scripts(const std::string& page, const char* encoding) {
  if (encoding && std::string_view(encoding) == "UTF-8")
    if (std::optional<PageScripts> scanned = scanned_page_scripts(page)) return std::move(*scanned);
  return parsed_page_scripts(page, encoding);
}

PageScripts parsed_page_scripts(const std::string& page, const char* encoding) {
  PageScripts found;
  ScriptFinder finder(found);
  parse_html(page, encoding, finder);
  finder.finish();
  return found;
}

std::optional<PageScripts> scanned_page_scripts(std::string_view page) {
  PageScanner scanner(page);
  if (!scanner.scan()) return std::nullopt;
  return std::move(scanner.found());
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
  if (fragment.find_first_of("<&") == std::string::npos) return fragment;
  std::string text;
  for (int round = 0; round < 2; ++round) {
    // A second round reads text, whose line ends are the breaks the first made.
    const std::string_view source = round == 0 ? std::string_view(fragment) : text;
    std::string document = "<html><body>";
    document.reserve(source.size() + 32);  // a long text is copied once
    append_with_numeric_references(source, document);
    document.append("</body></html>");
    TextCollector collector(round == 0 && holds_markup(fragment), source.size());
    parse_html(document, "UTF-8", collector);
    text = std::move(collector.collected());
    if (!holds_reference(text)) break;
  }
  return text;
}
