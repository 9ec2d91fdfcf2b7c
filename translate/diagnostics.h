// Who hears what the translation of a recipe finds: errors (what the
// builder stops at), warnings (what it accepts but a reader would feel) and
// notes (more about the finding before). Each program chooses how to
// listen:
//
//   the builder   FailOnError: the first error ends the run with its
//                 message; warnings are not even looked for;
//   the checker   its own listener, which prints every finding, while the
//                 translation goes on after each as well as it can;
//   in memory     every finding kept (translate_kept, translate.h), for a
//                 program that makes a recipe and checks that it
//                 translates.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class Level { kError, kWarning, kNote };

struct Diagnostic {
  Level level;
  std::string message;
  std::size_t line;    // 1 for the first line of the recipe
  std::size_t column;  // 1 for a line's first byte; 0 where no column applies
  // The name of its rule (recipe_rules.h); empty for a note, which is
  // part of the finding before it.
  std::string_view rule;
  bool operator==(const Diagnostic&) const = default;
};

class Diagnostics {
 public:
  virtual ~Diagnostics() = default;
  // Whether warnings are looked for: finding them costs time on every line.
  virtual bool wants_warnings() const { return false; }
  // One finding. If this returns after an error, the translation goes on.
  virtual void report(const Diagnostic& diagnostic) = 0;
  // A header block for `title` was written; the title was given at
  // `title_line`.
  virtual void header_block(std::string_view /*title*/, std::size_t /*title_line*/) {}
  // A .TITLE section gave `title`, whether or not a header block follows:
  // what names a recipe whose header block was never written.
  virtual void title_given(std::string_view /*title*/) {}

  // Whether the listener has heard all it wants (see stop).
  bool stopped() const { return stopped_; }

 protected:
  // Ends the translation after the line it stands at: for a listener that
  // wants only the start of a recipe.
  void stop() { stopped_ = true; }

 private:
  bool stopped_ = false;
};

// The builder's: an error ends the run through `fail`.
class FailOnError : public Diagnostics {
 public:
  void report(const Diagnostic& diagnostic) override;
};
