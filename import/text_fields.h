// Small text helpers the importer shares: the fields of MealMaster,
// MasterCook and JSON-LD are trimmed, compared without case and split at
// commas alike, counts are told alike, and numbered steps found alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/ascii_case.h"

// Without blanks, tabs and line ends at either end.
std::string_view trim(std::string_view text);
// Runs of blanks as one, and none at the end.
std::string squeezed(std::string_view text);
// The same, in place: a long text is not held twice.
void squeeze(std::string& text);
// The same, appended to `out`: a line joined to a paragraph is not copied
// first.
void append_squeezed(std::string& out, std::string_view text);
bool contains_ignoring_case(std::string_view text, std::string_view part);
// The parts of a comma-separated list, trimmed, empty ones left out.
std::vector<std::string> comma_list(std::string_view text);
// "1. Heat ...", "2) Stir ...": a numbered step, which begins a paragraph.
bool is_numbered_step(std::string_view text);
// "1 recipe", "2 recipes".
std::string counted(std::size_t n, const char* one, const char* many);
