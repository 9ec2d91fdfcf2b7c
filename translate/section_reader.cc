// The recipe section reader.
#include "translate/section_reader.h"

#include "platform/fatal.h"
#include "translate/body_markup.h"
#include "translate/page_format.h"
#include "translate/recipe_format.h"

void TranslationState::reset_for_recipe() {
  has_shortdesc = has_title = has_type = false;
  section = SECTION_BODY;
}

void handle_line(TranslationState& state, std::string_view line, std::string& out) {
  if (line.starts_with(kTypeDirective)) {
    state.section = SECTION_TYPE;
  } else if (line.starts_with(kTitleDirective)) {
    state.section = SECTION_TITLE;
  } else if (line.starts_with(kShortdescDirective)) {
    state.section = SECTION_SHORTDESC;
  } else if (state.section == SECTION_TYPE) {
    take_type_code(state, line);
  } else if (state.section == SECTION_TITLE) {
    take_title(state, line);
  } else if (state.section == SECTION_SHORTDESC) {
    take_shortdesc(state, line, out);
  } else if (line.starts_with(kHeadingMark)) {
    write_bold_line(line.substr(1), out);
  } else {
    write_body_line(line, out);
  }
}

void take_type_code(TranslationState& state, std::string_view line) {
  if (line.empty() || line.size() > 3) fail(".TYPE code text is the wrong size");
  state.type_code = line;
  state.has_type = true;
  state.section = SECTION_BODY;
}

void take_title(TranslationState& state, std::string_view line) {
  if (line.find(' ') != std::string_view::npos)
    fail("recipe title cannot contain spaces");
  state.title = line;
  state.has_title = true;
  state.section = SECTION_BODY;
}

void take_shortdesc(TranslationState& state, std::string_view line, std::string& out) {
  if (!state.has_type) fail(".SHORTDESC encountered before .TYPE");
  if (!state.has_title) fail(".SHORTDESC encountered before .TITLE");
  out.append(kRhPrefix)
      .append(state.title)
      .append(" ")
      .append(state.type_code)
      .append(kRhSuffix)
      .append("\n");
  write_bold_line(state.title, out);
  out.append(state.title).append(kTitleSeparator).append(line).append(kEndMarker).append("\n");
  state.has_shortdesc = true;
  state.section = SECTION_BODY;
}

void check_mandatory_sections(const TranslationState& state) {
  if (!state.has_shortdesc || !state.has_title || !state.has_type)
    fail("mandatory section not present or incomplete");
}

void write_bold_line(std::string_view text, std::string& out) {
  for (char c : text) {
    out.push_back(c);
    out.push_back(kBackspace);
    out.push_back(c);
  }
  out.push_back('\n');
}
