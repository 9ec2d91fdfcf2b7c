// A schema.org Recipe read into an ImportedRecipe: every field in any of
// the shapes pages give it (a string, a list, an object, a number, a
// reference to a node), its HTML made text.
#pragma once

#include <string>

#include "import/imported_recipe.h"
#include "import/jsonld_graph.h"

// The recipe `value` holds, read at `origin` of a page at `page_url`; a
// reference in it is read as the node of `nodes` it names. Its title is
// empty if it has no name.
ImportedRecipe read_schema_recipe(const Json& value, const Nodes& nodes, const std::string& origin,
                                  const std::string& page_url);
// Whether the recipe `value` holds has a title (read_schema_recipe would
// give it one), found without reading the rest.
bool has_schema_title(const Json& value, const Nodes& nodes);
