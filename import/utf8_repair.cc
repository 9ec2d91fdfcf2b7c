// Stray bytes read in the fallback code page, each noted with its line.
#include "import/utf8_repair.h"

#include <algorithm>
#include <unordered_set>

namespace {

const char* code_page_name(Charset page) {
  switch (page) {
    case Charset::kUtf8: return "UTF-8";
    case Charset::kCp437: return "code page 437";
    case Charset::kLatin1: return "Latin-1";
    case Charset::kCp1252: return "Windows-1252";
  }
  return "";
}

}  // namespace

// Runs of ASCII and valid sequences are copied whole; where neither starts, one byte is replaced
// and reading resumes at the very next. Repairs are appended in rising line order, which
// repairs_in() relies on.
std::string repaired_utf8(std::string_view bytes, Charset page, std::vector<Repair>& repairs) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t line = 1, counted = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t ascii = ascii_prefix_length(bytes.substr(at));
    const std::size_t length = ascii > 0 ? ascii : utf8_sequence_length(bytes.substr(at));
    if (length > 0) {
      out.append(bytes.substr(at, length));
      at += length;
      continue;
    }
    // Only the newlines since the last stray byte are counted, so the text is gone through once
    // for line numbers, however many repairs there are.
    line += static_cast<std::size_t>(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(counted),
                                                bytes.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    counted = at;
    const auto byte = static_cast<unsigned char>(bytes[at++]);
    std::string read_as;
    append_utf8(code_page_character(byte, page), read_as);
    out.append(read_as);
    repairs.push_back({line, byte, std::move(read_as)});
  }
  return out;
}

void tell_repair(const Repair& repair, Charset fallback, ImportedRecipe& recipe) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const std::string one =
      std::string("byte 0x") + kHex[repair.byte >> 4] + kHex[repair.byte & 0xF] + " as \"" + repair.read_as + "\"";
  std::vector<ImportWarning>& warnings = recipe.warnings;
  // Only the last warning is looked at, so repairs of one line are joined when told one after
  // another. The prefix tested must stay the start of the text pushed below.
  if (!warnings.empty() && warnings.back().line == repair.line && warnings.back().what.starts_with("not UTF-8"))
    warnings.back().what += ", " + one;
  else
    warnings.push_back({repair.line, std::string("not UTF-8, read as ") + code_page_name(fallback) + ": " + one});
}

std::span<const Repair> repairs_in(std::size_t first_line, std::size_t last_line, const std::vector<Repair>& repairs) {
  auto line_before = [](const Repair& repair, std::size_t line) { return repair.line < line; };
  const auto first = std::lower_bound(repairs.begin(), repairs.end(), first_line, line_before);
  // Searching for the line after the last gives an end past all repairs of that line. The span
  // points into `repairs`, so it holds only while that vector is unchanged.
  const auto end = std::lower_bound(first, repairs.end(), last_line + 1, line_before);
  return {first, end};
}

std::vector<bool> repairs_held(const Json& value, std::span<const Repair> repairs) {
  std::vector<bool> held(repairs.size());
  if (repairs.empty()) return held;
  const std::string json = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  // The views point into `json`, which must outlive the set.
  std::unordered_set<std::string_view> characters;
  for (std::size_t at = 0; at < json.size();) {
    const std::size_t length = std::max<std::size_t>(1, utf8_sequence_length(std::string_view(json).substr(at)));
    characters.insert(std::string_view(json).substr(at, length));
    at += length;
  }
  // The match is by character, not by place: a repair also counts as held when the value has the
  // same character from valid UTF-8.
  for (std::size_t i = 0; i < repairs.size(); ++i) held[i] = characters.contains(repairs[i].read_as);
  return held;
}
