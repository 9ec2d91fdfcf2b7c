// A SAX handler that builds only the objects asked for, each value once,
// and passes over what lies too deep; fed by simdjson's parse of a short
// text, else by nlohmann-json's SAX parser.
#include "import/json_reader.h"

#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The longest string or key copied out of the parser's buffer.
constexpr std::size_t kLongestCopied = 4096;

// Whether a string or key the parser read is copied where it is kept: a
// short one is, so that the parser's buffer keeps its room for the next
// (moved, it would grow again by doubling for each); a long one is moved,
// so that it is not held twice while the rest is read.
bool is_copied(const Json::string_t& read) { return read.size() <= kLongestCopied; }

class CappedBuilder {
 public:
  CappedBuilder(JsonWalker& walker, std::string_view ordered) : walker_(walker), ordered_(ordered) {}

  bool null() { return value([] { return Json(); }); }
  bool boolean(bool flag) { return value([flag] { return Json(flag); }); }
  bool number_integer(Json::number_integer_t number) { return value([number] { return Json(number); }); }
  bool number_unsigned(Json::number_unsigned_t number) { return value([number] { return Json(number); }); }
  bool number_float(Json::number_float_t number, const Json::string_t& = {}) {
    return value([number] { return Json(number); });
  }
  bool string(Json::string_t& text) {
    return value([&text] { return is_copied(text) ? Json(text) : Json(std::move(text)); });
  }
  bool string(std::string_view text) {
    return value([text] { return Json(text); });
  }
  bool binary(Json::binary_t&) { return true; }  // JSON text holds none
  bool start_object(std::size_t) { return open(true, kUnknownCount); }
  // `items` is how many the array holds, where the parser knows it before
  // reading them (simdjson does; nlohmann-json gives kUnknownCount).
  bool start_array(std::size_t items) { return open(false, items); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  // `position` counts the bytes read, the one the parser stopped at
  // among them, and the end of the text as one more.
  bool parse_error(std::size_t position, const std::string&, const Json::exception&) {
    stopped_at_ = position == 0 ? 0 : position - 1;
    return false;
  }

  bool key(Json::string_t& read) {
    if (is_copied(read)) return key(std::string_view(read));
    if (passed_over_ > 0 || too_deep()) return true;  // its value tells the cut
    return keyed(read, std::move(read));
  }
  bool key(std::string_view name) {
    if (passed_over_ > 0 || too_deep()) return true;
    return keyed(name, name);
  }

  bool cut() const { return cut_; }
  std::size_t stopped_at() const { return stopped_at_; }

  static constexpr std::size_t kUnknownCount = static_cast<std::size_t>(-1);

 private:
  // An object or array being read.
  struct Open {
    bool is_object = false;
    bool others = false;          // of an object: members besides "@type" and "@id"
    bool asked_for = false;       // built for the walker, in `asked_`
    bool member_ordered = false;  // of an object: the member being read is named `ordered_`
    // Of an object built under such a member: its members' names are kept
    // in the order read, in `order` once it has one besides its head.
    bool keeps_order = false;
    std::size_t ordinal = 0;  // of an object
    Json* built = nullptr;    // where it is built, if anywhere
    // Of an object not built: its "@type" and "@id", held only where it
    // has either; most objects read are built, and a Json in each record
    // would be made, moved and destroyed for nothing.
    std::optional<Json> head;
    Json* type = nullptr;     // of an object: where its "@type" is kept, if anywhere
    Json* id = nullptr;       // and its "@id"
    Json* member = nullptr;   // where the value of the member being read is kept
    Json* order = nullptr;
    Json* copy_to = nullptr;  // one asked for: where it stands too, if built there
  };

  // The member is made where it is kept as its key is read, its key made
  // there from `key` (a view of `name`), so that a key is not held twice.
  // Members mostly come in no order, yet the end is a hint as good as any
  // and costs one comparison; of a key given twice, the value read last is
  // kept where the first was. Where the object's "@type" and "@id" are
  // kept is noted, not looked up at its end.
  template <typename Key>
  bool keyed(std::string_view name, Key&& key) {
    Open& parent = open_.back();
    Json** head_member = name == "@type" ? &parent.type : name == "@id" ? &parent.id : nullptr;
    if (!head_member) parent.others = true;
    parent.member_ordered = !ordered_.empty() && name == ordered_;
    if (parent.built) {
      Json::object_t& members = parent.built->get_ref<Json::object_t&>();
      if (parent.keeps_order && !head_member && !keep_in_order(parent, members, name)) {
        parent.member = nullptr;
        return true;
      }
      parent.member = &members.emplace_hint(members.end(), std::forward<Key>(key), nullptr)->second;
    } else {
      if (head_member && !parent.head) parent.head.emplace();
      parent.member = head_member ? &(*parent.head)[name] : nullptr;
    }
    if (head_member) *head_member = parent.member;
    return true;
  }

  // Notes a member of an object that keeps their order, before it is
  // made (its name may be moved into it): the first of a name given
  // twice. Whether the member is kept: one named kMemberOrder is not.
  static bool keep_in_order(Open& object, Json::object_t& members, std::string_view name) {
    if (name == kMemberOrder) return false;
    if (members.contains(name)) return true;
    if (!object.order) object.order = &members.emplace(kMemberOrder, Json::value_t::array).first->second;
    object.order->push_back(name);
    return true;
  }

  // A value is too deep when kDeepestJson containers hold it already.
  bool too_deep() const { return open_.size() > static_cast<std::size_t>(kDeepestJson); }

  // A value is made only where it is kept: most of a text is read past.
  template <typename Make>
  bool value(Make make) {
    if (passed_over_ > 0) return true;
    if (too_deep()) {
      cut_ = true;
      return true;
    }
    if (Json* where = slot()) *where = make();
    return true;
  }

  // Where the next value is kept: in the container it stands in, where
  // that is built, or in the head of an object not built; else null.
  Json* slot() {
    if (open_.empty()) return nullptr;
    Open& parent = open_.back();
    if (parent.is_object) return parent.member;
    if (parent.built) return &parent.built->get_ref<Json::array_t&>().emplace_back();
    return nullptr;
  }

  bool open(bool is_object, std::size_t items) {
    if (passed_over_ > 0 || too_deep()) {
      cut_ = true;
      ++passed_over_;
      return true;
    }
    Json* const built = slot();
    const bool ordered = is_object && !open_.empty() && open_.back().is_object && open_.back().member_ordered;
    Open& next = open_.emplace_back();
    next.is_object = is_object;
    next.built = built;
    // Made by its type, not from an empty list of values.
    if (next.built) *next.built = Json(is_object ? Json::value_t::object : Json::value_t::array);
    if (is_object) {
      next.keeps_order = ordered;
      next.ordinal = objects_++;
      if (!building_asked_ && walker_.build(next.ordinal)) {
        next.asked_for = building_asked_ = true;
        next.copy_to = next.built;
        asked_ = Json(Json::value_t::object);
        next.built = &asked_;
      }
    }
    // The items of an array built, where they are known and kept, are
    // given their room at once, not by doubling.
    if (!is_object && next.built && items != kUnknownCount && !too_deep())
      next.built->get_ref<Json::array_t&>().reserve(items);
    return true;
  }

  bool close() {
    if (passed_over_ > 0) {
      --passed_over_;
      return true;
    }
    // Told from where it stands, not moved out first: its head points there.
    const Open& done = open_.back();
    if (done.is_object) ended(done);
    open_.pop_back();
    return true;
  }

  void ended(const Open& done) {
    walker_.ends(done.ordinal, head_of(done));
    if (done.asked_for) {
      building_asked_ = false;
      if (done.copy_to) *done.copy_to = asked_;
      walker_.built(std::move(asked_));
      asked_ = Json();
    }
  }

  static ObjectHead head_of(const Open& object) {
    return {.type = object.type,
            .id = object.id,
            .others = object.others,
            .value = object.built,
            .asked = object.asked_for};
  }

  JsonWalker& walker_;
  std::vector<Open> open_;
  const std::string_view ordered_;
  std::size_t passed_over_ = 0;  // containers open below the cap
  std::size_t objects_ = 0;
  Json asked_;  // the object being built for the walker
  bool building_asked_ = false;
  bool cut_ = false;
  std::size_t stopped_at_ = 0;
};

// The longest text parsed whole by simdjson, whose parse costs a tenth of
// nlohmann-json's but holds about ten bytes for each byte of a text dense
// in values: a longer one is read a value at a time.
constexpr std::size_t kLongestParsedWhole = 256 * 1024;

// Tells `builder` what a parsed value holds, in the order of its text, as
// the SAX parser would. An integer is unsigned where it is not below 0, as
// nlohmann-json makes it.
void tell(simdjson::dom::element value, CappedBuilder& builder) {
  using Type = simdjson::dom::element_type;
  switch (value.type()) {
    case Type::OBJECT: {
      // Held, not iterated as the result that holds it, which is gone
      // before the loop begins.
      const simdjson::dom::object object = value.get_object().value_unsafe();
      builder.start_object(0);
      for (const simdjson::dom::key_value_pair member : object) {
        builder.key(member.key);
        tell(member.value, builder);
      }
      builder.end_object();
      return;
    }
    case Type::ARRAY: {
      const simdjson::dom::array array = value.get_array().value_unsafe();
      builder.start_array(array.size());
      for (const simdjson::dom::element item : array) tell(item, builder);
      builder.end_array();
      return;
    }
    case Type::STRING:
      builder.string(value.get_string().value_unsafe());
      return;
    case Type::INT64:
      if (const std::int64_t number = value.get_int64().value_unsafe(); number < 0) builder.number_integer(number);
      else builder.number_unsigned(static_cast<std::uint64_t>(number));
      return;
    case Type::UINT64:
      builder.number_unsigned(value.get_uint64().value_unsafe());
      return;
    case Type::DOUBLE:
      builder.number_float(value.get_double().value_unsafe());
      return;
    case Type::BOOL:
      builder.boolean(value.get_bool().value_unsafe());
      return;
    case Type::NULL_VALUE:
      builder.null();
      return;
  }
}

// Reads a short text with simdjson, if it takes it. What it refuses
// (nesting past its depth, integers past 64 bits, a byte order mark) is
// read by nlohmann-json instead, which refuses no text simdjson takes.
bool parsed_whole(std::string_view text, CappedBuilder& builder) {
  if (text.size() > kLongestParsedWhole) return false;
  // Its buffers are kept, no larger than the longest text it is given.
  static simdjson::dom::parser parser;
  simdjson::dom::element document;
  if (parser.parse(text.data(), text.size()).get(document) != simdjson::SUCCESS) return false;
  tell(document, builder);
  return true;
}

}  // namespace

JsonRead walk_json(std::string_view text, JsonWalker& walker, std::string_view ordered) {
  CappedBuilder builder(walker, ordered);
  const bool parses = parsed_whole(text, builder) || Json::sax_parse(text.begin(), text.end(), &builder);
  return {parses, builder.cut(), parses ? 0 : std::min(builder.stopped_at(), text.size())};
}
