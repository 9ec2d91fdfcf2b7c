// A recipe as the importer reads it from any of its formats, before it is
// written as recipe source: every text in UTF-8, whitespace collapsed.
//
// A text field (the description, a method paragraph, an extra part's
// paragraph) may hold "\n" where its input broke a line on purpose (a
// <br>, a line kept apart), and "\n\n" where a paragraph ends. Each
// MethodLine and each paragraph of an ExtraPart is a paragraph of its own.
// The recipe source keeps every paragraph apart with an empty line and
// reflows the lines between.
#pragma once

#include <cstddef>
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

// Something of the input that the recipe does not hold as it stood:
// `line` is the input's line it was read from (0: no line, as in a web
// page; it is then told at the recipe's origin).
struct ImportWarning {
  std::size_t line = 0;
  std::string what;
};

struct ImportedRecipe {
  std::string origin;  // where it was read: "FILE:LINE" or "FILE: block N"
  // Where its messages are told, when not at its origin: a page's block
  // at its first line in the file ("FILE:LINE"), with "block N: " told
  // before its title, as a compiler names a place.
  std::string told_at, told_within;
  std::string title;
  std::vector<std::string> categories;
  std::vector<std::string> cuisines;  // JSON-LD recipeCuisine
  std::vector<std::string> keywords;  // JSON-LD keywords
  std::vector<std::string> cooking_methods;  // JSON-LD cookingMethod
  std::vector<std::string> diets;            // suitableForDiet, in words: "Gluten free"
  std::vector<std::string> costs;            // estimatedCost: "Cheap", "12 USD"
  std::string description;
  std::string yield;                               // "4", "24 cookies"
  std::string prep_time, cook_time, total_time;    // "1 h 30 min"
  std::vector<IngredientLine> ingredients;
  std::vector<MethodLine> method;
  bool numbered_steps = false;                     // steps of a list, numbered
  std::vector<ExtraPart> extras;
  std::string source;  // author, source, URL, on one line
  // What the reader could not carry over whole, or noticed and let pass
  // (a recipe with no end line, a line that fits no field).
  std::vector<ImportWarning> warnings;
};
