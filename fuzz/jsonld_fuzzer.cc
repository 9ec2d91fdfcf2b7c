// Fuzz target: arbitrary bytes as a document, read by the row of the
// format table that takes it: a web page or JSON file for schema.org
// recipes in JSON-LD, or a MasterCook XML file. Every recipe found must
// make a recipe source that translates cleanly; a crash, undefined
// behaviour, a hang on deep nesting or anything else is a bug.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/import_check.h"
#include "import/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  InputEvents events{check_imported, [](const std::string&, const std::string&) {}};
  read_document(page, "PAGE", {}, events);
  return 0;
}
