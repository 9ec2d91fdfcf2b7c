// trevano-lint's report, in the form asked for, written as the findings
// come (a file at a time, so a large folder is never held whole):
//
//   gcc     FILE:LINE:COLUMN: error: MESSAGE [rule], for editors and people
//           (recipe_check.h), in colour where asked;
//   json    one array of objects {file, line, column, severity, rule,
//           message, notes}, for scripts;
//   sarif   a SARIF 2.1.0 log: the tool, its rules (recipe_rules.h), and a
//           result per finding, for code-scanning services.
//
// Each holds exactly the same findings, with the same rule names.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "translate/recipe_check.h"

enum class ReportFormat { kGcc, kJson, kSarif };

// "gcc", "json" or "sarif"; nothing for another word.
std::optional<ReportFormat> report_format_named(std::string_view word);

class LintReport {
 public:
  // `out` takes the report's text; `color` asks for the GCC form's colours.
  LintReport(ReportFormat format, bool color, std::function<void(std::string_view)> out);

  void add(const RecipeFinding& finding);
  // Ends what the format opened (the JSON array, the SARIF log).
  void finish();

 private:
  std::string json_object(const RecipeFinding& finding) const;
  std::string sarif_result(const RecipeFinding& finding) const;
  // The text before the first finding of the JSON forms, or between two.
  std::string separator();

  ReportFormat format_;
  bool color_;
  std::function<void(std::string_view)> out_;
  bool any_ = false;
};

// A path as the relative URI a SARIF artifact location gives: every byte
// but the unreserved ones and "/" as %XX.
std::string relative_uri(std::string_view path);
