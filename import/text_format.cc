// The table of the importer's line-by-line formats.
#include "import/text_format.h"

#include "import/mastercook.h"
#include "import/mealmaster.h"

namespace {

// Instantiated once per reader class, this gives each row of kFormats a plain function of the one
// signature that its `open` pointer takes.
template <class Reader>
std::unique_ptr<TextRecipeReader> open_reader(std::string origin, std::string_view header) {
  return std::make_unique<Reader>(std::move(origin), header);
}

constexpr TextFormat kFormats[] = {
    // Older versions of MealMaster end a paragraph of the directions with
    // 0x14, the pilcrow of code page 437.
    {"MealMaster", Charset::kCp437, '\x14', is_mealmaster_header, open_reader<MealMasterReader>},
    {"MasterCook", Charset::kCp1252, '\0', is_mastercook_header, open_reader<MasterCookReader>},
};

}  // namespace

std::span<const TextFormat> text_formats() { return kFormats; }
