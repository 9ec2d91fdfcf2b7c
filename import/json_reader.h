// JSON read in one pass whose cost grows with the text and no faster, with
// values nested deeper than kDeepestJson left out: a short text parsed
// whole by simdjson, a long one a value at a time by nlohmann-json's SAX
// interface. Nothing is built but the objects a reader asks for, so a
// large text costs little memory beyond itself.
#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

using Json = nlohmann::json;

// The most a JSON value is nested: deeper parts are left out. A value
// inside kDeepestJson containers is kept, but an object or array there
// holds nothing.
constexpr int kDeepestJson = 64;

// What an object's "@type" and "@id" members say, known at its end (of
// members given twice, the last).
struct ObjectHead {
  const Json* type = nullptr;  // its "@type", if it has one
  const Json* id = nullptr;    // its "@id"
  bool others = false;         // whether it has members besides these
  Json* value = nullptr;       // the object itself, where it is built: read no
                               // more, a walker may take it at its end
  bool asked = false;          // the object asked for: built() is given it next
};

// What a reader of JSON hears. Objects are numbered in the order they
// start, from 0, the same each time a text is read.
class JsonWalker {
 public:
  // Whether to build the object numbered `ordinal`, which stands in none
  // being built.
  virtual bool build(std::size_t ordinal) = 0;
  // An object asked for, built whole.
  virtual void built(Json value) = 0;
  // Each object, at its end, objects within it before it.
  virtual void ends(std::size_t ordinal, const ObjectHead& head) = 0;

 protected:
  ~JsonWalker() = default;
};

struct JsonRead {
  bool parses = false;
  bool cut = false;  // parts nested deeper than kDeepestJson were left out
  // Of a text that does not parse: the offset of the byte the parser
  // stopped at, the text's size where it ended too soon.
  std::size_t stopped_at = 0;
};

// The member under which an object built as the value of a member named
// `ordered` (of walk_json) holds the names of its other members, in the
// order of the text, where it has any besides "@type" and "@id": an
// object's members are kept by name, and a reader may show a few as the
// text gives them. A member of this name in the text is not kept there;
// "@" begins the names of JSON-LD's keywords, and this is none of them.
constexpr std::string_view kMemberOrder = "@order";

// Reads `text`, telling `walker` what it holds. What it heard of a text
// that does not parse is of no account.
JsonRead walk_json(std::string_view text, JsonWalker& walker, std::string_view ordered = {});
