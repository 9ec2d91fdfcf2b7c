// What MasterCook's two exports, its text and its XML, write alike: times
// as "h:mm", and fields that may come twice, the second kept apart.
#pragma once

#include <string>
#include <string_view>

#include "import/imported_recipe.h"

// "1:30" as "1 h 30 min"; "0:45" as "45 min"; anything else as written.
std::string clock_time(std::string_view text);
// Adds `paragraph` to the extra part headed `heading`, made if need be.
void add_extra(ImportedRecipe& recipe, std::string_view heading, std::string paragraph);
// Sets an empty field; a field already set keeps its value, and the new
// one goes to an extra part.
void set_field(ImportedRecipe& recipe, std::string& field, std::string value, std::string_view heading);
