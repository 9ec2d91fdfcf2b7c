// The recipe section reader.
#include "translate/section_reader.h"

#include <algorithm>
#include <optional>

#include "platform/fatal.h"
#include "platform/file_writer.h"
#include "translate/body_markup.h"
#include "translate/page_format.h"
#include "translate/recipe_format.h"
#include "translate/recipe_source.h"

namespace {

// The longest type code; one byte more is enough to tell a longer one, so a
// type line is never read whole.
constexpr std::size_t kLongestTypeCode = 3;

// The section a line's beginning names, if it is a directive.
std::optional<Section> directive_at(std::string_view start) {
  // Every directive begins with the dot, and most lines do not.
  if (!start.starts_with(kHeadingMark)) return std::nullopt;
  if (start.starts_with(kTypeDirective)) return SECTION_TYPE;
  if (start.starts_with(kTitleDirective)) return SECTION_TITLE;
  if (start.starts_with(kShortdescDirective)) return SECTION_SHORTDESC;
  return std::nullopt;
}

}  // namespace

void TranslationState::reset_for_recipe() {
  has_shortdesc = has_title = has_type = false;
  section = SECTION_BODY;
}

void TranslationState::report(std::string_view message, std::size_t column) {
  if (!faults) fail(std::string(message));
  faults->report({message, line, column});
}

void handle_line(TranslationState& state, RecipeSource& in, FileWriter& out) {
  state.line = in.line_number();
  std::string_view start = in.peek(kShortdescDirective.size());
  if (std::optional<Section> directive = directive_at(start)) {
    state.section = *directive;
  } else if (state.section == SECTION_TYPE) {
    take_type_code(state, in.peek(kLongestTypeCode + 1));
  } else if (state.section == SECTION_TITLE) {
    take_title(state, in.rest_of_line());
  } else if (state.section == SECTION_SHORTDESC) {
    take_shortdesc(state, in.rest_of_line(), out);
  } else if (start.starts_with(kHeadingMark)) {
    in.consume(1);
    write_bold_line(in, out);
  } else {
    write_body_line(state, in, out);
  }
}

void take_type_code(TranslationState& state, std::string_view line) {
  if (line.empty() || line.size() > kLongestTypeCode) state.report(kTypeCodeWrongSize);
  state.type_code = line.substr(0, kLongestTypeCode);
  state.has_type = true;
  state.section = SECTION_BODY;
}

void take_title(TranslationState& state, std::string_view line) {
  std::size_t space = line.find(' ');
  if (space != std::string_view::npos) state.report(kTitleHasSpace, space + 1);
  state.title = line;
  state.has_title = true;
  state.section = SECTION_BODY;
}

void take_shortdesc(TranslationState& state, std::string_view line, FileWriter& out) {
  state.section = SECTION_BODY;
  state.has_shortdesc = true;
  if (!state.has_type) return state.report(kShortdescBeforeType);
  if (!state.has_title) return state.report(kShortdescBeforeTitle);
  out.write(kRhPrefix);
  out.write(state.title);
  out.write(" ");
  out.write(state.type_code);
  out.write(kRhSuffix);
  out.write("\n");
  write_overstruck(state.title, Overstrike::kBold, out);
  out.write("\n");
  out.write(state.title);
  out.write(kTitleSeparator);
  out.write(line);
  out.write(kEndMarker);
  out.write("\n");
}

void check_mandatory_sections(TranslationState& state, std::size_t last_line) {
  if (state.has_shortdesc && state.has_title && state.has_type) return;
  state.line = std::max<std::size_t>(last_line, 1);
  state.report(kMissingSection);
}

void write_bold_line(RecipeSource& in, FileWriter& out) {
  for (std::string_view bytes = in.piece(); !bytes.empty(); bytes = in.piece()) {
    write_overstruck(bytes, Overstrike::kBold, out);
    in.consume(bytes.size());
  }
  out.put('\n');
}
