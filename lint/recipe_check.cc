// The recipe checker.
#include "lint/recipe_check.h"

#include "bookfiles/data_format.h"
#include "platform/file_writer.h"
#include "translate/recipe_faults.h"
#include "translate/recipe_source.h"
#include "translate/section_reader.h"

// Hears the translation of one recipe and writes what it hears.
class CheckListener : public RecipeObserver {
 public:
  CheckListener(RecipeChecker& checker, const std::string& name)
      : checker_(checker), name_(name) {}

  void fault(const RecipeFault& fault) override {
    checker_.finding(name_, fault.line, fault.column, "error", fault.message);
  }
  void warning(const RecipeFault& warning) override {
    checker_.finding(name_, warning.line, warning.column, "warning", warning.message);
  }
  // The titles are kept in the checker, so they outlast this listener and are compared across
  // files. try_emplace leaves an earlier entry alone: if A.REC, B.REC and C.REC share a title, the
  // warnings for B.REC and C.REC both point to A.REC. A title repeated within one file gives no
  // warning here.
  void header_block(std::string_view title, std::size_t line) override {
    auto [first, inserted] = checker_.titles_.try_emplace(std::string(title), name_, line);
    const auto& [file, first_line] = first->second;
    if (!inserted && file != name_)
      checker_.finding(name_, line, 0, "warning",
                       "the title " + RecipeChecker::printable(title) + " is also the title of " +
                           RecipeChecker::printable(file) + ":" + std::to_string(first_line) +
                           ", and the reader's index shows both alike");
  }

 private:
  RecipeChecker& checker_;
  // Held by reference, so the name must outlive the listener; check() keeps both for the length of
  // one call.
  const std::string& name_;
};

void RecipeChecker::check(int fd, const std::string& name) {
  CheckListener listener(*this, name);
  TranslationState state;
  state.reset_for_recipe();
  state.observer = &listener;
  FileWriter page(FileWriter::Discard{});
  RecipeSource in(fd, RecipeSource::FileKind::kRegular);
  while (in.next_line()) handle_line(state, in, page);

  const std::size_t last_line = std::max<std::size_t>(in.line_number(), 1);
  // errors_ runs on over all the files checked, so a missing section of this recipe shows as a
  // rise during the next call.
  const std::size_t errors_before = errors_;
  check_mandatory_sections(state, last_line);
  if (errors_ > errors_before)
    finding(name, last_line, 0, "note",
            "not given, or not followed by its line: " + missing_sections(state));
  if (page.written() > kLongestPage) finding(name, last_line, 0, "error", kPageTooLarge);
}

void RecipeChecker::finding(const std::string& name, std::size_t line, std::size_t column,
                            std::string_view kind, std::string_view message) {
  // A "note" adds to neither count, so it does not change the totals.
  if (kind == "error") ++errors_;
  if (kind == "warning") ++warnings_;
  // A column of 0 means none is known and is left out: "PIE.REC:7: " against "PIE.REC:7:3: ".
  std::string text = printable(name) + ":" + std::to_string(line) + ":";
  if (column > 0) text += std::to_string(column) + ":";
  text.append(" ").append(kind).append(": ").append(message).append("\n");
  out_(text);
}

std::string RecipeChecker::printable(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    // Where char is signed, a byte such as 0xe9 would be negative and index outside kHex; as
    // unsigned it gives "\xe9". The backslash is escaped too, so an escape can't be confused with
    // the same characters in a name.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      out.push_back(c);
    } else {
      out.append("\\x").push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xf]);
    }
  }
  return out;
}
