// The rules that the findings of a recipe are named by: a stable name for
// each kind of fault and warning, which trevano-lint prints with every
// finding (FILE:LINE: error: MESSAGE [name]) and its SARIF output lists
// with a short description, so that a user can look one up and a tool can
// tell them apart however the message is worded. Every rule of
// kRecipeRules is explained in RULES of man/trevano-lint.1 (a test holds
// the page to the table).
#pragma once

#include <string_view>

struct RecipeRule {
  std::string_view name;     // "title-space": lower case words joined by "-"
  std::string_view summary;  // one line, for a rule's short description
};

// The builder's faults.
inline constexpr RecipeRule kRuleTypeCodeSize{"type-code-size",
                                              "the type code is empty or longer than 3 characters"};
inline constexpr RecipeRule kRuleTitleSpace{"title-space", "the recipe's title holds a space"};
inline constexpr RecipeRule kRuleShortdescEarly{
    "shortdesc-early", "a short description comes before the type code or the title"};
inline constexpr RecipeRule kRuleMissingSection{
    "missing-section", "the recipe lacks .TYPE, .TITLE or .SHORTDESC, or its line"};
inline constexpr RecipeRule kRuleUnclosedSpan{"unclosed-span",
                                              "an \\IT{ span is not closed on its line"};
inline constexpr RecipeRule kRulePageTooLarge{"page-too-large",
                                              "the recipe's page is longer than a record holds"};
// What the builder accepts but a reader of the book would feel.
inline constexpr RecipeRule kRuleDirectiveText{"directive-text",
                                               "a directive line holds more than its directive"};
inline constexpr RecipeRule kRuleTextBeforeHeader{
    "text-before-header", "text stands before the recipe's first header block"};
inline constexpr RecipeRule kRuleLiteralMarker{"literal-marker",
                                               "{TAB} or {END} is written as plain text"};
inline constexpr RecipeRule kRuleBackspace{"backspace", "a backspace byte stands in the text"};
inline constexpr RecipeRule kRuleDuplicateTitle{"duplicate-title",
                                                "two recipes give their pages the same title"};

inline constexpr RecipeRule kRecipeRules[] = {
    kRuleTypeCodeSize,  kRuleTitleSpace,       kRuleShortdescEarly, kRuleMissingSection,
    kRuleUnclosedSpan,  kRulePageTooLarge,     kRuleDirectiveText,  kRuleTextBeforeHeader,
    kRuleLiteralMarker, kRuleBackspace,        kRuleDuplicateTitle,
};
