// Fuzz target: arbitrary bytes as one recipe, through the whole translation
// (line splitting, sections, markup, the page writer) in memory, and through
// the checker. A recipe must give a page or fail with the tool's error, and
// the checker must find an error exactly when the builder fails, its first
// being the builder's message. The first two bytes choose a size for the
// reader's buffer, and the rest, read through it, must translate exactly as
// when read whole, so that the fuzzer puts a buffer's edge everywhere.
// Anything else (a crash, undefined behaviour, another exception, a
// disagreement) is a bug.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/memory_file.h"
#include "translate/recipe_check.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "translate/diagnostics.h"
#include "translate/page_sink.h"
#include "translate/recipe_source.h"
#include "translate/translate.h"

namespace {

// What the builder says: "" if the recipe translates, else its message.
std::string build(const std::uint8_t* data, std::size_t size) {
  UniqueFd recipe(memory_file(data, size));
  RecipeSource in(recipe.get(), RecipeSource::FileKind::kRegular);
  FailOnError diagnostics;
  MeasuringPageSink page;
  try {
    translate(in, diagnostics, page);
  } catch (const FatalError& error) {
    return error.what();
  }
  return "";
}

// The first error the checker reports, or "".
std::string first_lint_error(const std::uint8_t* data, std::size_t size) {
  UniqueFd recipe(memory_file(data, size));
  std::string first;
  RecipeChecker checker([&](std::string_view lines) {
    const std::string_view marker = " error: ";
    std::size_t at = lines.find(marker);
    if (first.empty() && at != std::string_view::npos) {
      lines.remove_prefix(at + marker.size());
      // A note's lines may follow; an error's rule ends its line.
      first = lines.substr(0, lines.rfind(" [", lines.find('\n')));
    }
  });
  checker.check(recipe.get(), "R.REC");
  return first;
}

// A buffer size from two bytes: mostly small ones, which put an edge in
// every line; now and then one about the default's 64 KiB.
std::size_t capacity_from(const std::uint8_t* two) {
  const unsigned chosen = two[0] | unsigned{two[1]} << 8;
  return chosen < 0xF000 ? RecipeSource::kSmallestCapacity + chosen % 512
                         : RecipeSource::kDefaultCapacity - 64 + chosen % 128;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (build(data, size) != first_lint_error(data, size)) __builtin_trap();
  if (size >= 2) {
    const std::string_view recipe(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (translate_in_memory(recipe, true, capacity_from(data)) != translate_in_memory(recipe, true))
      __builtin_trap();
  }
  return 0;
}
