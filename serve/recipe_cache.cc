// The recipe cache and a recipe's summary.
#include "serve/recipe_cache.h"

#include <algorithm>
#include <optional>

#include "bookfiles/recipe_files.h"
#include "pages/charset.h"
#include "pages/header_finder.h"
#include "pages/render.h"
#include "platform/files.h"
#include "serve/index_page.h"
#include "serve/on_every_core.h"
#include "serve/line_gatherer.h"
#include "serve/recipe_lookup.h"
#include "text/ascii_case.h"
#include "translate/page_format.h"
#include "translate/page_parts.h"
#include "translate/recipe_check.h"
#include "translate/recipe_faults.h"
#include "translate/recipe_source.h"
#include "translate/translate.h"

namespace {

// Keeps the body lines it is given that hold a tab, one a line, without
// their styles, and passes nothing on.
class TabLines final : public PageWriter {
 public:
  TabLines() : PageWriter([](std::string_view) {}) {}
  void title_line(std::string_view) override {}
  void text(Style, std::string_view text) override { line_.append(text); }
  void end_line() override {
    if (line_.find('\t') != std::string::npos) kept_.append(line_).push_back('\n');
    line_.clear();
  }
  const std::string& kept() const { return kept_; }

 private:
  std::string line_, kept_;
};

// The body lines of `page_lines` (page lines that may hold the ingredient
// tab: a tab comes only from a tab marker or a tab byte) that hold it once
// laid out, one a line.
std::string ingredient_lines(std::string_view page_lines, Charset charset) {
  TabLines lines;
  render_page(page_lines, charset, lines, Lines::kBody);
  return lines.kept();
}

// The error a build stops at; null if there is none.
const Diagnostic* first_error(const Translation& translation) {
  for (const Diagnostic& finding : translation.findings)
    if (finding.level == Level::kError) return &finding;
  return nullptr;
}

// The text with its line ends made blanks: the search box looks for
// words, which hold none.
std::string one_line(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// What a summary takes of the page as the translator writes it, keeping
// none of the rest: its header, its character set, and the body lines
// that may hold the ingredient tab, laid out once the character set is
// known.
class PageDescriber final : public PageSink {
 public:
  // The header's parts (or, where it cannot be read, the title
  // `translation` tells of), the recipe's entry in the index, and what the
  // search box looks in: the title, the short description and the
  // ingredient lines, in lower case.
  void describe(const Translation& translation, RecipeSummary& summary) {
    lines_.finish();
    const PageHeader header = finder_.finish();
    const Charset charset = guesser_.guess();
    if (header.found) {
      summary.title = decode_text(header.title, charset);
      summary.type = decode_text(header.type_code, charset);
      summary.shortdesc = decode_text(header.shortdesc, charset);
    } else {
      describe_unread_header(translation, summary);
    }
    summary.index_entry = index_entry(summary, 0);
    summary.search_text = one_line(lower_ascii(summary.title + "\n" + summary.shortdesc + "\n" +
                                               ingredient_lines(tab_lines_, charset)));
  }

 private:
  void take(std::string_view run) override {
    finder_.feed(run);
    guesser_.feed(run);
    lines_.feed(run);
  }
  // A page whose header block is missing or cannot be read would be named
  // by its first line, page bytes and all: it is named by the source's
  // title instead.
  static void describe_unread_header(const Translation& translation, RecipeSummary& summary) {
    summary.title = decode_text(translation.first_title, guess_charset(translation.first_title));
  }
  void keep_if_tabbed(std::string_view line) {
    if (line.find(kTabMarker) == std::string_view::npos && line.find('\t') == std::string_view::npos)
      return;
    tab_lines_.append(line);
    tab_lines_.push_back('\n');
  }

  HeaderFinder finder_;
  CharsetGuesser guesser_;
  std::string tab_lines_;
  LineGatherer lines_{[this](std::string_view line) { keep_if_tabbed(line); }};
};

// A recipe that cannot be translated at all: the index shows its name
// and the one error.
RecipeSummary untranslated(RecipeSummary summary, std::string_view failure) {
  summary.errors = 1;
  summary.build_failure = failure;
  summary.first_error = failure;
  summary.index_entry = index_entry(summary, 0);
  return summary;
}

// A recipe that leads outside the folder: listed with its one finding,
// nothing of it read. A build would read it, so it is no build failure.
RecipeSummary withheld(RecipeSummary summary) {
  summary.errors = 1;
  summary.first_error = kOutsideTheFolder;
  summary.index_entry = index_entry(summary, 0);
  return summary;
}

}  // namespace

RecipeSummary summarize_recipe(const std::string& name, const EntryStamp& stamp) {
  RecipeSummary summary;
  summary.name = name;
  summary.stamp = stamp;
  Result<ReadableFile> file = open_listed_recipe(name);
  if (!file && file.reason() == kOutsideTheFolder) return withheld(std::move(summary));
  if (!file) return untranslated(std::move(summary), kCannotOpenRecipe);
  RecipeSource in(file->fd.get(), RecipeSource::FileKind::kRegular);
  PageDescriber page;
  Translation translation = translate_kept(in, true, &page);
  if (!translation.read) return untranslated(std::move(summary), kUnreadableRecipe);
  summary.titles = std::move(translation.titles);
  summary.errors = translation.count(Level::kError);
  summary.warnings = translation.count(Level::kWarning);
  if (const Diagnostic* error = first_error(translation)) {
    summary.build_failure = error->message;
    summary.first_error = finding_text(*error);
  }
  page.describe(translation, summary);
  return summary;
}

std::shared_ptr<const FolderState> RecipeCache::refresh() {
  auto state = std::make_shared<FolderState>();
  state->names = find_recipe_files();
  const std::size_t count = state->names.size();
  // A file gone between the listing and here has no stamp: it is
  // summarized as one that cannot be opened, as a build would find it,
  // and never taken from the cache.
  std::vector<std::optional<EntryStamp>> stamps(count);
  for (std::size_t i = 0; i < count; ++i) stamps[i] = file_stamp(state->names[i]);
  state->recipes.resize(count);
  std::vector<std::size_t> stale;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    for (std::size_t i = 0; i < count; ++i) {
      auto cached = by_name_.find(state->names[i]);
      if (stamps[i] && cached != by_name_.end() && cached->second->stamp == *stamps[i])
        state->recipes[i] = cached->second;
      else
        stale.push_back(i);
    }
  }
  on_every_core(stale.size(), [&](std::size_t job) {
    const std::size_t i = stale[job];
    state->recipes[i] = std::make_shared<const RecipeSummary>(
        summarize_recipe(state->names[i], stamps[i].value_or(EntryStamp{state->names[i]})));
  });
  std::lock_guard<std::mutex> hold(mutex_);
  translations_ += stale.size();
  by_name_.clear();
  for (std::size_t i = 0; i < count; ++i)
    by_name_.emplace_hint(by_name_.end(), state->names[i], state->recipes[i]);
  find_shared_titles(*state);
  return state;
}

std::shared_ptr<const FolderState> RecipeCache::refresh(const FolderState& before,
                                                        const std::set<std::string>& changed) {
  auto state = std::make_shared<FolderState>();
  state->names = before.names;
  state->recipes = before.recipes;
  std::vector<std::string>& names = state->names;
  std::size_t translated = 0;
  std::vector<RecipeChange> changes;
  for (const std::string& name : changed) {
    if (!has_recipe_name(name)) continue;
    const auto place = std::lower_bound(names.begin(), names.end(), name);
    const auto at = static_cast<std::ptrdiff_t>(place - names.begin());
    const bool listed = place != names.end() && *place == name;
    const std::optional<EntryStamp> stamp = file_stamp(name);
    if (!stamp) {
      if (listed) {
        changes.emplace_back(state->recipes[static_cast<std::size_t>(at)].get(), nullptr);
        names.erase(place);
        state->recipes.erase(state->recipes.begin() + at);
      }
      continue;
    }
    if (listed && state->recipes[static_cast<std::size_t>(at)]->stamp == *stamp) continue;
    auto summary = std::make_shared<const RecipeSummary>(summarize_recipe(name, *stamp));
    ++translated;
    if (listed) {
      auto& entry = state->recipes[static_cast<std::size_t>(at)];
      changes.emplace_back(entry.get(), summary.get());
      entry = std::move(summary);
    } else {
      changes.emplace_back(nullptr, summary.get());
      names.insert(place, name);
      state->recipes.insert(state->recipes.begin() + at, std::move(summary));
    }
  }
  std::lock_guard<std::mutex> hold(mutex_);
  translations_ += translated;
  for (const std::string& name : changed) {
    by_name_.erase(name);
    const auto place = std::lower_bound(names.begin(), names.end(), name);
    if (place != names.end() && *place == name)
      by_name_.emplace(name, state->recipes[static_cast<std::size_t>(place - names.begin())]);
  }
  update_shared_titles(before, changes, *state);
  return state;
}

std::size_t RecipeCache::translations() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return translations_;
}
