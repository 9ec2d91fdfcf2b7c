// The table of the importer's formats.
#include "import/formats.h"

#include "import/jsonld.h"
#include "import/mastercook.h"
#include "import/mastercook_xml.h"
#include "import/mealmaster.h"

namespace {

// Gives each reader class a plain function of one signature, so that its address can stand as a
// row's `open`. A Reader must be constructible from the origin and the header.
template <class Reader>
std::unique_ptr<TextRecipeReader> open_reader(std::string origin, std::string_view header) {
  return std::make_unique<Reader>(std::move(origin), header);
}

constexpr TextFormat kTextFormats[] = {
    // Older versions of MealMaster end a paragraph of the directions with
    // 0x14, the pilcrow of code page 437.
    {"MealMaster", Charset::kCp437, '\x14', is_mealmaster_header, open_reader<MealMasterReader>},
    {"MasterCook", Charset::kCp1252, '\0', is_mastercook_header, open_reader<MasterCookReader>},
};

bool is_any_document(std::string_view) { return true; }

// The order counts: read_document takes the first row whose test passes, so a row put after the
// web page, which takes anything, would never be reached.
constexpr DocumentFormat kDocumentFormats[] = {
    {"JSON-LD", is_json_document, read_json_file},
    {"MasterCook XML", is_mastercook_xml, read_mastercook_xml},
    {"web page", is_any_document, read_web_page},
};

}  // namespace

// The span views a constant table of static lifetime, so a caller may keep it.
std::span<const TextFormat> text_formats() { return kTextFormats; }
std::span<const DocumentFormat> document_formats() { return kDocumentFormats; }

std::size_t read_document(std::string document, const std::string& name, std::optional<Charset> from,
                          const InputEvents& events) {
  // The test only views the document; it is moved away once a row has taken it, and no later row
  // is asked.
  for (const DocumentFormat& format : kDocumentFormats)
    if (format.is_format(document)) return format.read(std::move(document), name, from, events);
  return 0;
}

std::string format_names() {
  std::string names;
  for (const TextFormat& format : kTextFormats) names.append(names.empty() ? "" : ", ").append(format.name);
  const std::size_t documents = std::size(kDocumentFormats);
  // With three documents, n = 2 is the last and gets " or " before it; the others get ", ".
  for (std::size_t n = 0; n < documents; ++n)
    names.append(names.empty() ? "" : n + 1 == documents ? " or " : ", ").append(kDocumentFormats[n].name);
  return names;
}
