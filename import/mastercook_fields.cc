// The fields both MasterCook readers share.
#include "import/mastercook_fields.h"

#include "import/text_fields.h"

std::string clock_time(std::string_view text) {
  text = trim(text);
  const std::size_t colon = text.find(':');
  // Past this test the text holds only digits and colons, so std::stoi below meets no sign or
  // letter.
  if (colon == std::string_view::npos || text.find_first_not_of("0123456789:") != std::string_view::npos)
    return std::string(text);
  const std::string hours(text.substr(0, colon)), minutes(text.substr(colon + 1));
  // Digits on each side ("0::5" is not a time, and no number to read).
  if (hours.empty() || minutes.empty() || hours.size() > 4 || minutes.size() > 2 ||
      minutes.find(':') != std::string::npos)
    return std::string(text);
  // A part that is zero is left out: "2:00" gives "2 h", and "0:00" an empty string, which the XML
  // reader takes as no time.
  std::string out;
  // At most four digits get this far, so std::stoi cannot overflow.
  if (std::stoi(hours) > 0) out = std::to_string(std::stoi(hours)) + " h";
  if (std::stoi(minutes) > 0) out += (out.empty() ? "" : " ") + std::to_string(std::stoi(minutes)) + " min";
  return out;
}

void add_extra(ImportedRecipe& recipe, std::string_view heading, std::string paragraph) {
  // `paragraph` is moved only on a match, which returns at once, so it is still whole for the push
  // below.
  for (ExtraPart& part : recipe.extras)
    if (part.heading == heading) return part.paragraphs.push_back(std::move(paragraph));
  recipe.extras.push_back({std::string(heading), {std::move(paragraph)}});
}

void set_field(ImportedRecipe& recipe, std::string& field, std::string value, std::string_view heading) {
  // The same value written twice is kept once, with no extra part.
  if (field.empty() || field == value)
    field = std::move(value);
  else
    add_extra(recipe, heading, std::move(value));
}

