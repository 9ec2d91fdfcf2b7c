// A recipe as the importer reads it from any of its formats, before it is
// written as recipe source: every text in UTF-8, whitespace collapsed.
#pragma once

#include <string>
#include <vector>

// One line of an ingredient list: a group heading, or an ingredient with
// its amount and unit (empty when none could be read) and the rest.
struct IngredientLine {
  bool is_heading = false;
  std::string amount;  // "1 1/2 cups"
  std::string text;    // "flour, sifted", or the heading
};

// One part of the method: a section heading, or a step or paragraph.
struct MethodLine {
  bool is_heading = false;
  std::string text;
};

// A part after the method: notes, variations, nutrition, with its heading.
struct ExtraPart {
  std::string heading;
  std::vector<std::string> paragraphs;
};

struct ImportedRecipe {
  std::string origin;  // where it was read: "FILE:LINE" or "FILE: block N"
  std::string title;
  std::vector<std::string> categories;
  std::string description;
  std::string yield;                               // "4", "24 cookies"
  std::string prep_time, cook_time, total_time;    // "1 h 30 min"
  std::vector<IngredientLine> ingredients;
  std::vector<MethodLine> method;
  bool numbered_steps = false;                     // steps of a list, numbered
  std::vector<ExtraPart> extras;
  std::string source;  // author, source, URL, on one line
  // What the reader noticed and let pass (a recipe with no end line).
  std::vector<std::string> warnings;
};
