// The translation of one recipe, from its first line to its page's end.
#include "translate/translate.h"

#include <algorithm>

#include "translate/diagnostics.h"
#include "translate/page_format.h"
#include "translate/page_sink.h"
#include "translate/recipe_faults.h"
#include "translate/recipe_source.h"
#include "translate/section_reader.h"
#include "translate/translation_state.h"

bool translate(RecipeSource& in, Diagnostics& diagnostics, PageSink& page) {
  TranslationState state(diagnostics);
  while (in.next_line()) handle_line(state, in, page);
  page.flush();
  if (in.read_failed()) return false;

  state.line = std::max<std::size_t>(in.line_number(), 1);
  const std::string missing = missing_sections(state);
  if (!missing.empty()) {
    state.report(kMissingSection);
    diagnostics.report({Level::kNote, missing_sections_note(missing), state.line, 0});
  }
  // The length prefix of a record is a signed 32-bit integer.
  if (page.size() > kLongestPage) state.report(kPageTooLarge);
  return true;
}

Translation translate_in_memory(std::string_view recipe, bool with_warnings,
                                std::optional<std::size_t> capacity) {
  RecipeSource in = capacity ? RecipeSource(recipe, *capacity) : RecipeSource(recipe);
  CollectedDiagnostics diagnostics(with_warnings);
  StringPageSink page;
  Translation translation;
  translation.read = translate(in, diagnostics, page);
  translation.page = page.page();
  translation.findings = diagnostics.found();
  return translation;
}
