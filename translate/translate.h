// The translator: one recipe source in, one page of page text out. Every
// program that reads recipes goes through here (the builder, the checker,
// and whatever makes recipes and checks that they translate), so all of
// them read a recipe exactly alike.
#pragma once

class Diagnostics;
class PageSink;
class RecipeSource;

// Translates the recipe `in` into `page`, and tells `diagnostics` of every
// fault (and, if it asks, every warning): a missing mandatory section, and
// a page too large for the data file, are found at the end. Returns false
// if the recipe could not be read to its end; then nothing is reported and
// the page is not to be used.
bool translate(RecipeSource& in, Diagnostics& diagnostics, PageSink& page);
