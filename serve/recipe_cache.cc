// The recipe cache and a recipe's summary.
#include "serve/recipe_cache.h"

#include "bookfiles/recipe_files.h"
#include "pages/charset.h"
#include "pages/header_finder.h"
#include "pages/render.h"
#include "platform/files.h"
#include "text/ascii_case.h"
#include "translate/recipe_faults.h"
#include "translate/recipe_source.h"
#include "translate/translate.h"

namespace {

// The body lines of a page that hold the ingredient tab, one a line.
std::string ingredient_lines(std::string_view page, Charset charset) {
  std::string body;
  PlainWriter writer([&](std::string_view text) { body.append(text); });
  render_page(page, charset, writer, Lines::kBody);
  writer.flush();
  std::string lines;
  std::size_t start = 0;
  while (start < body.size()) {
    std::size_t end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    std::string_view line(body.data() + start, end - start);
    if (line.find('\t') != std::string_view::npos) lines.append(line).push_back('\n');
    start = end + 1;
  }
  return lines;
}

void describe_page(std::string_view page, RecipeSummary& summary) {
  HeaderFinder finder;
  finder.feed(page);
  const PageHeader header = finder.finish();
  const Charset charset = page_charset(page);
  summary.title = decode_text(header.title, charset);
  summary.type = decode_text(header.type_code, charset);
  summary.shortdesc = decode_text(header.shortdesc, charset);
  summary.search_text = lower_ascii(summary.title + "\n" + summary.shortdesc + "\n" +
                                   ingredient_lines(page, charset));
}

}  // namespace

RecipeSummary summarize_recipe(const std::string& name, const FileIdentity& identity) {
  RecipeSummary summary;
  summary.name = name;
  summary.identity = identity;
  Result<ReadableFile> file = open_regular_file(name);
  if (!file) {
    summary.errors = 1;
    summary.build_failure = kCannotOpenRecipe;
    return summary;
  }
  RecipeSource in(file->fd.get(), RecipeSource::FileKind::kRegular);
  const Translation translation = translate_kept(in, true);
  if (!translation.read) {
    summary.errors = 1;
    summary.build_failure = kUnreadableRecipe;
    return summary;
  }
  summary.errors = translation.count(Level::kError);
  summary.warnings = translation.count(Level::kWarning);
  for (const Diagnostic& finding : translation.findings) {
    if (finding.level != Level::kError) continue;
    summary.build_failure = finding.message;
    break;
  }
  describe_page(translation.page, summary);
  return summary;
}

std::shared_ptr<const FolderState> RecipeCache::refresh() {
  auto state = std::make_shared<FolderState>();
  state->names = find_recipe_files();
  std::lock_guard<std::mutex> hold(mutex_);
  std::map<std::string, std::shared_ptr<const RecipeSummary>> kept;
  for (const std::string& name : state->names) {
    // A file gone between the listing and here has no identity: it is
    // summarized as one that cannot be opened, as a build would find it.
    const FileIdentity identity = identify_file(name).value_or(FileIdentity{});
    auto cached = by_name_.find(name);
    std::shared_ptr<const RecipeSummary> summary;
    if (cached != by_name_.end() && cached->second->identity == identity && identity.inode != 0) {
      summary = cached->second;
    } else {
      summary = std::make_shared<const RecipeSummary>(summarize_recipe(name, identity));
      ++translations_;
    }
    kept.emplace(name, summary);
    state->recipes.push_back(std::move(summary));
  }
  by_name_ = std::move(kept);
  return state;
}

std::size_t RecipeCache::translations() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return translations_;
}
