// The three forms of trevano-lint's report.
#include "lint/lint_report.h"

#include "text/command_line.h"
#include "text/json_text.h"
#include "text/printable.h"
#include "translate/recipe_rules.h"

namespace {

// As GCC colours its messages: the place bold, the level's word in its
// colour.
constexpr FindingColors kTerminalColors{"\x1b[1m", "\x1b[1;31m", "\x1b[1;35m", "\x1b[1;36m",
                                        "\x1b[0m"};

constexpr std::string_view kSarifSchema = "https://json.schemastore.org/sarif-2.1.0.json";

std::string number(std::size_t value) { return std::to_string(value); }

// A column of 0 means that none is known. The key stays in the object with null as its value, so a
// script finds the same keys in each finding and in each note.
std::string json_column(const Diagnostic& diagnostic) {
  return diagnostic.column > 0 ? number(diagnostic.column) : "null";
}

// The words of a finding and its notes are those of the GCC form: titles
// and names in them are already printable.
std::string json_note(const Diagnostic& note) {
  return "{\"line\": " + number(note.line) + ", \"column\": " + json_column(note) +
         ", \"message\": " + json_string(note.message) + "}";
}

std::string sarif_region(const Diagnostic& diagnostic) {
  std::string region = "{\"startLine\": " + number(diagnostic.line);
  // SARIF counts columns from 1, so a column of 0 is left out of the region rather than written.
  if (diagnostic.column > 0) region += ", \"startColumn\": " + number(diagnostic.column);
  return region + "}";
}

// Where a finding is; a note's location says the note's words too.
std::string sarif_location(const std::string& file, const Diagnostic& diagnostic,
                           bool with_message) {
  // The path goes in as its raw bytes, not as printable() would show them, since the URI has to
  // name the file itself.
  std::string location = "{\"physicalLocation\": {\"artifactLocation\": {\"uri\": " +
                         json_string(relative_uri(file)) +
                         "}, \"region\": " + sarif_region(diagnostic) + "}";
  if (with_message) location += ", \"message\": {\"text\": " + json_string(diagnostic.message) + "}";
  return location + "}";
}

std::string sarif_rules() {
  std::string rules;
  for (const RecipeRule& rule : kRecipeRules)
    rules.append(rules.empty() ? "\n" : ",\n")
        .append("        {\"id\": " + json_string(rule.name) +
                ", \"shortDescription\": {\"text\": " + json_string(rule.summary) + "}}");
  return rules;
}

// Leaves the results array, the run, the runs array and the log object open for finish() to close
// in that order, so a change to the nesting here needs the same change there.
std::string sarif_opening() {
  return "{\n  \"$schema\": " + json_string(kSarifSchema) +
         ",\n  \"version\": \"2.1.0\",\n  \"runs\": [{\n    \"tool\": {\"driver\": {\n"
         "      \"name\": \"trevano-lint\",\n      \"version\": " +
         json_string(trevano_version()) + ",\n      \"rules\": [" + sarif_rules() +
         "\n      ]\n    }},\n    \"results\": [";
}

bool is_unreserved(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
         byte == '~';
}

}  // namespace

std::optional<ReportFormat> report_format_named(std::string_view word) {
  if (word == "gcc") return ReportFormat::kGcc;
  if (word == "json") return ReportFormat::kJson;
  if (word == "sarif") return ReportFormat::kSarif;
  return std::nullopt;
}

std::string relative_uri(std::string_view path) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri;
  for (char c : path) {
    // Where char is signed, a byte from 0x80 up is negative, and its shifted value would index
    // kHex before its start.
    const auto byte = static_cast<unsigned char>(c);
    if (is_unreserved(byte) || c == '/') {
      uri += c;
    } else {
      uri += '%';
      // The high half of the byte comes first: 0xE9 gives kHex[14] and then kHex[9], so "%E9".
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    }
  }
  return uri;
}

LintReport::LintReport(ReportFormat format, bool color, std::function<void(std::string_view)> out)
    : format_(format), color_(color), out_(std::move(out)) {
  // The opening goes out before any finding is known, so a report of no findings still has it for
  // finish() to close.
  if (format_ == ReportFormat::kJson) out_("[");
  if (format_ == ReportFormat::kSarif) out_(sarif_opening());
}

void LintReport::add(const RecipeFinding& finding) {
  switch (format_) {
    case ReportFormat::kGcc:
      return out_(finding_lines(finding, color_ ? kTerminalColors : FindingColors{}));
    // separator() sets any_, which json_object() does not read, so the order in which the two are
    // evaluated makes no difference. The same holds for sarif_result() below.
    case ReportFormat::kJson: return out_(separator() + json_object(finding));
    case ReportFormat::kSarif: return out_(separator() + sarif_result(finding));
  }
}

void LintReport::finish() {
  // After a finding the closing bracket takes a line of its own; with none it follows the opening
  // at once, giving "[]".
  if (format_ == ReportFormat::kJson) out_(any_ ? "\n]\n" : "]\n");
  if (format_ == ReportFormat::kSarif) out_(any_ ? "\n    ]\n  }]\n}\n" : "]\n  }]\n}\n");
}

// Sets any_, so it has to be called exactly once for each finding. For JSON the first call gives a
// line break and two blanks, and a later one puts a comma before them.
std::string LintReport::separator() {
  const std::string_view indent = format_ == ReportFormat::kSarif ? "      " : "  ";
  const std::string text = (any_ ? ",\n" : "\n") + std::string(indent);
  any_ = true;
  return text;
}

std::string LintReport::json_object(const RecipeFinding& finding) const {
  const Diagnostic& at = finding.diagnostic;
  std::string notes;
  for (const Diagnostic& note : finding.notes)
    notes.append(notes.empty() ? "" : ", ").append(json_note(note));
  // The file is given as printable text because its name may hold bytes that are not UTF-8, which
  // JSON text cannot carry.
  return "{\"file\": " + json_string(printable(finding.file)) + ", \"line\": " + number(at.line) +
         ", \"column\": " + json_column(at) + ", \"severity\": " +
         json_string(level_name(at.level)) + ", \"rule\": " + json_string(at.rule) +
         ", \"message\": " + json_string(at.message) + ", \"notes\": [" + notes + "]}";
}

// SARIF's levels are the severities' words; a note becomes a related
// location of its result, with its words.
std::string LintReport::sarif_result(const RecipeFinding& finding) const {
  const Diagnostic& at = finding.diagnostic;
  std::string result = "{\"ruleId\": " + json_string(at.rule) + ", \"level\": " +
                       json_string(level_name(at.level)) + ", \"message\": {\"text\": " +
                       json_string(at.message) + "}, \"locations\": [" +
                       sarif_location(finding.file, at, false) + "]";
  std::string related;
  // Notes are placed in the finding's own file. An empty `related` marks the first one, which
  // takes no comma before it.
  for (const Diagnostic& note : finding.notes)
    related.append(related.empty() ? "" : ", ").append(sarif_location(finding.file, note, true));
  // A finding without notes gets no "relatedLocations" key at all, where the JSON form gives an
  // empty array.
  if (!related.empty()) result += ", \"relatedLocations\": [" + related + "]";
  return result + "}";
}
