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

// The stop is tested before the next line is asked for, so a listener that stops leaves the rest
// of the recipe unread.
bool translate(RecipeSource& in, Diagnostics& diagnostics, PageSink& page) {
  TranslationState state(diagnostics);
  while (!diagnostics.stopped() && in.next_line()) handle_line(state, in, page);
  page.flush();
  // This comes before the closing checks, since a section might seem missing only because reading
  // broke off.
  if (in.read_failed()) return false;
  if (diagnostics.stopped()) return true;

  state.line = std::max<std::size_t>(in.line_number(), 1);
  const std::string missing = missing_sections(state);
  if (!missing.empty()) {
    state.report(kRuleMissingSection, kMissingSection);
    // Goes straight to the listener because state.report() makes only errors; this note follows
    // the error it explains.
    diagnostics.report({Level::kNote, missing_sections_note(missing), state.line, 0, ""});
  }
  // The length prefix of a record is a signed 32-bit integer.
  if (page.size() > kLongestPage) state.report(kRulePageTooLarge, kPageTooLarge);
  // True even when faults were reported: it says only that reading did not fail.
  return true;
}

namespace {

// Keeps every finding, the title of each header block, and the first
// title given.
class KeptDiagnostics : public Diagnostics {
 public:
  KeptDiagnostics(bool with_warnings, Translation& translation)
      : with_warnings_(with_warnings), translation_(translation) {}
  // TranslationState asks this once, when it is constructed, so the answer must be settled by
  // then.
  bool wants_warnings() const override { return with_warnings_; }
  void report(const Diagnostic& diagnostic) override {
    translation_.findings.push_back(diagnostic);
  }
  void header_block(std::string_view title, std::size_t title_line) override {
    translation_.titles.push_back(
        {std::string(title), title_line, translation_.findings.size()});
  }
  void title_given(std::string_view title) override {
    // A flag, not a test for an empty first_title, so that an empty first title is not replaced by
    // a later one.
    if (!title_seen_) translation_.first_title = title;
    title_seen_ = true;
  }

 private:
  bool with_warnings_;
  bool title_seen_ = false;
  Translation& translation_;
};

// Keeps the page in a string.
class StringPageSink : public PageSink {
 public:
  explicit StringPageSink(std::string& page) : page_(page) {}

 private:
  void take(std::string_view run) override { page_.append(run); }
  std::string& page_;
};

}  // namespace

std::size_t Translation::count(Level level) const {
  // count_if returns a signed count, hence the cast.
  return static_cast<std::size_t>(std::count_if(
      findings.begin(), findings.end(), [&](const Diagnostic& d) { return d.level == level; }));
}

Translation translate_kept(RecipeSource& in, bool with_warnings, PageSink* page) {
  Translation translation;
  // The listener fills `translation` by reference while translate() runs, so `translation` must be
  // declared first and outlive it.
  KeptDiagnostics diagnostics(with_warnings, translation);
  if (page) {
    translation.read = translate(in, diagnostics, *page);
  } else {
    StringPageSink kept(translation.page);
    translation.read = translate(in, diagnostics, kept);
  }
  return translation;
}

Translation translate_in_memory(std::string_view recipe, bool with_warnings,
                                std::optional<std::size_t> capacity) {
  RecipeSource in = capacity ? RecipeSource(recipe, *capacity) : RecipeSource(recipe);
  return translate_kept(in, with_warnings);
}
