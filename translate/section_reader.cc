// The recipe section reader.
#include "translate/section_reader.h"

#include <algorithm>
#include <optional>

#include "translate/body_markup.h"
#include "translate/page_format.h"
#include "translate/page_sink.h"
#include "translate/recipe_faults.h"
#include "translate/recipe_format.h"
#include "translate/recipe_source.h"

namespace {

// Whatever is not the type or title section is named .SHORTDESC, so this must be given only a
// section that directive_at returned.
constexpr std::string_view directive_name(Section section) {
  return section == SECTION_TYPE    ? kTypeDirective
         : section == SECTION_TITLE ? kTitleDirective
                                    : kShortdescDirective;
}

// A directive line with more on it: the rest is ignored, and a heading that
// happens to begin with a directive's name silently vanishes.
void warn_of_directive_text(TranslationState& state, RecipeSource& in, Section directive) {
  std::string_view name = directive_name(directive);
  if (in.peek(name.size() + 1).size() > name.size())
    state.warn(kRuleDirectiveText, directive_with_text(name), name.size() + 1);
}

}  // namespace

std::optional<Section> directive_at(std::string_view start) {
  // Every directive begins with the dot, and most lines do not.
  if (!start.starts_with(kHeadingMark)) return std::nullopt;
  // Compared in place: starts_with goes through substr, whose range check
  // keeps the compiler from making the test inline, and every line that
  // begins with the dot, each heading among them, comes here.
  const auto names = [start](std::string_view directive) {
    return start.size() >= directive.size() &&
           std::equal(directive.begin(), directive.end(), start.begin());
  };
  if (names(kTypeDirective)) return SECTION_TYPE;
  if (names(kTitleDirective)) return SECTION_TITLE;
  if (names(kShortdescDirective)) return SECTION_SHORTDESC;
  return std::nullopt;
}

void handle_line(TranslationState& state, RecipeSource& in, PageSink& out) {
  state.line = in.line_number();
  std::string_view start = in.peek(kShortdescDirective.size());
  if (std::optional<Section> directive = directive_at(start)) {
    state.section = *directive;
    if (state.warnings) warn_of_directive_text(state, in, *directive);
  } else if (state.section == SECTION_TYPE) {
    // One byte more than the longest type code tells a longer one, so a
    // type line is never read whole.
    take_type_code(state, in.peek(kLongestTypeCode + 1));
  } else if (state.section == SECTION_TITLE) {
    take_title(state, in.rest_of_line());
  } else if (state.section == SECTION_SHORTDESC) {
    take_shortdesc(state, in.rest_of_line(), out);
  } else {
    if (state.warnings && !state.has_shortdesc && !start.empty() && !state.warned_before_header) {
      state.warn(kRuleTextBeforeHeader, kTextBeforeHeader);
      state.warned_before_header = true;
    }
    if (start.starts_with(kHeadingMark)) {
      in.consume(1);
      write_bold_line(state, in, out);
    } else {
      write_body_line(state, in, out);
    }
  }
}

void take_type_code(TranslationState& state, std::string_view line) {
  if (line.empty() || line.size() > kLongestTypeCode) state.report(kRuleTypeCodeSize, kTypeCodeWrongSize);
  state.warn_of_backspace(line, 1);
  state.type_code = line.substr(0, kLongestTypeCode);
  state.has_type = true;
  state.section = SECTION_BODY;
}

void take_title(TranslationState& state, std::string_view line) {
  std::size_t space = line.find(' ');
  if (space != std::string_view::npos) state.report(kRuleTitleSpace, kTitleHasSpace, space + 1);
  state.warn_of_backspace(line, 1);
  state.title = line;
  state.title_line = state.line;
  state.has_title = true;
  state.diagnostics.title_given(line);
  state.section = SECTION_BODY;
}

void take_shortdesc(TranslationState& state, std::string_view line, PageSink& out) {
  state.section = SECTION_BODY;
  state.has_shortdesc = true;
  if (!state.has_type) return state.report(kRuleShortdescEarly, kShortdescBeforeType);
  if (!state.has_title) return state.report(kRuleShortdescEarly, kShortdescBeforeTitle);
  state.warn_of_backspace(line, 1);
  state.diagnostics.header_block(state.title, state.title_line);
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

std::string missing_sections(const TranslationState& state) {
  std::string missing;
  // The separator goes in only when a name is already there: with just the type given, the result
  // is ".TITLE, .SHORTDESC".
  auto add = [&](bool given, std::string_view name) {
    if (given) return;
    if (!missing.empty()) missing += ", ";
    missing += name;
  };
  add(state.has_type, kTypeDirective);
  add(state.has_title, kTitleDirective);
  add(state.has_shortdesc, kShortdescDirective);
  return missing;
}

// The line is taken piece by piece, so it need not be held whole. The column is read before
// consume moves it on, and without consume the loop would not end.
void write_bold_line(TranslationState& state, RecipeSource& in, PageSink& out) {
  for (std::string_view bytes = in.piece(); !bytes.empty(); bytes = in.piece()) {
    state.warn_of_backspace(bytes, in.column());
    write_overstruck(bytes, Overstrike::kBold, out);
    in.consume(bytes.size());
  }
  out.put('\n');
}
