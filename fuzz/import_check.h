// What the importer's fuzz targets hold every recipe to: it is made into a
// recipe source that trevano translates with no fault and no warning (the
// source maker checks that itself), unless it has no title to give.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <string>

#include "fuzz/memory_file.h"
#include "import/input_reader.h"
#include "import/source_maker.h"

inline void check_imported(const ImportedRecipe& recipe) {
  static const TypeCodes types;
  for (Charset charset : {Charset::kCp437, Charset::kUtf8}) {
    MadeSource made = make_recipe_source(recipe, types, {charset, false});
    if (!made.fault.empty() && made.fault != "the recipe has no title") __builtin_trap();
  }
}

// Reads `data` as an input file, checking every recipe it gives.
inline void import_bytes(const std::uint8_t* data, std::size_t size) {
  const int fd = memory_file(data, size);
  InputEvents events{check_imported, [](const std::string&, const std::string&) {}};
  read_input(fd, LineReader::FileKind::kRegular, "INPUT", {}, events);
  close(fd);
}
