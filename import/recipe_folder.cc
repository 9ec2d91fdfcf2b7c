// Recipe files named, written whole, and never over another.
#include "import/recipe_folder.h"

#include <array>

#include "import/output_text.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/folder_listing.h"
#include "platform/interrupts.h"
#include "text/unicode.h"

namespace {

constexpr std::size_t kLongestStem = 8;
constexpr std::string_view kExtension = ".REC";
constexpr std::string_view kNoLetters = "RECIPE";

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool is_device_name(const std::string& stem) {
  static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view device : kDevices)
    if (stem == device) return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

// The n-th name for a stem, without its extension: the stem, then the stem
// cut to make room for n.
std::string numbered_stem(const std::string& stem, unsigned n) {
  if (n == 1) return stem;
  const std::string number = std::to_string(n);
  return stem.substr(0, kLongestStem - number.size()) + number;
}

std::string candidate(const std::string& stem, unsigned n) {
  return numbered_stem(stem, n) + std::string(kExtension);
}

// The whole of a small regular file, if it can be read.
std::optional<std::string> read_whole(const std::string& path) {
  Result<ReadableFile> file = open_regular_file(path);
  if (!file) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(file->size), '\0');
  for (std::size_t done = 0; done < bytes.size();) {
    Result<std::size_t> n = read_at(file->fd.get(), bytes.data() + done, bytes.size() - done, done);
    if (!n || *n == 0) return std::nullopt;
    done += *n;
  }
  return bytes;
}

// FNV-1a: only to find candidates, whose bytes are then compared.
std::uint64_t content_hash(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
  return hash;
}

Result<Done> write_whole(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    Result<std::size_t> n = write_at(fd, bytes.data() + done, bytes.size() - done, done);
    if (!n) return Result<Done>::failure(n.reason());
    if (*n == 0) return Result<Done>::failure("nothing written");
    done += *n;
  }
  return Done{};
}

}  // namespace

std::string name_stem(const std::string& title) {
  std::string stem;
  std::string_view rest = title;
  auto take = [&](char c) {
    if (stem.size() == kLongestStem) return;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) stem.push_back(c);
  };
  while (!rest.empty() && stem.size() < kLongestStem) {
    const std::size_t length = utf8_sequence_length(rest);
    if (length <= 1) {
      take(rest.front());
      rest.remove_prefix(1);
      continue;
    }
    if (std::optional<std::string> ascii = ascii_for(decode_utf8(rest, length)))
      for (char c : *ascii) take(c);
    rest.remove_prefix(length);
  }
  if (stem.empty()) stem = kNoLetters;
  if (is_device_name(stem)) stem += 'R';
  return stem;
}

Result<RecipeFolder> RecipeFolder::open(const std::string& path, bool dry_run) {
  Result<std::vector<std::string>> entries = folder_entries(path);
  if (!entries) return Result<RecipeFolder>::failure(entries.reason());
  RecipeFolder folder(path, dry_run);
  for (const std::string& name : *entries) {
    folder.names_.emplace(upper(name), name);
    if (upper(name).ends_with(kExtension))
      if (std::optional<std::string> bytes = read_whole(join_path(path, name)))
        folder.by_hash_.emplace(content_hash(*bytes), name);
  }
  return folder;
}

std::optional<std::string> RecipeFolder::identical(const std::string& bytes) const {
  auto [first, last] = by_hash_.equal_range(content_hash(bytes));
  for (auto it = first; it != last; ++it)
    if (read_whole(join_path(path_, it->second)) == bytes) return it->second;
  return std::nullopt;
}

void RecipeFolder::add(const std::string& name, const std::string& bytes) {
  names_.emplace(upper(name), name);
  by_hash_.emplace(content_hash(bytes), name);
}

RecipeFolder::Placed RecipeFolder::place(const std::string& title, const std::string& bytes) {
  if (std::optional<std::string> there = identical(bytes))
    return {Outcome::kAlreadyThere, *there, ""};
  const std::string stem = name_stem(title);
  unsigned& n = next_number_.try_emplace(stem, 1).first->second;
  // A number can make a device name of the stem: "COM" and 2.
  while (names_.count(upper(candidate(stem, n))) || is_device_name(numbered_stem(stem, n))) ++n;
  const std::string name = candidate(stem, n);
  if (!dry_run_) {
    Result<Done> written = write_new(name, bytes);
    if (!written) return {Outcome::kFailed, name, written.reason()};
  }
  add(name, bytes);
  return {Outcome::kWritten, name, ""};
}

// Under a hidden temporary name, which trevano never takes for a recipe,
// then moved to its own. Interrupts wait for the whole of it: a recipe
// file is small, and so an interrupt never finds the temporary file there
// (and the write costs no more calls to hold and free them).
Result<Done> RecipeFolder::write_new(const std::string& name, const std::string& bytes) {
  InterruptsHeld held;
  std::string temporary;
  std::optional<UniqueFd> file;
  for (unsigned n = 1; !file; ++n) {
    temporary = join_path(path_, ".trevano-import-" + std::to_string(n) + ".tmp");
    Result<UniqueFd> created = create_exclusive(temporary);
    if (!created && entry_exists(temporary)) continue;
    if (!created) return Result<Done>::failure(created.reason());
    file.emplace(std::move(*created));
  }
  Result<Done> written = write_whole(file->get(), bytes);
  Result<Done> closed = written ? close_file(file->release()) : written;
  Result<Done> moved = closed ? move_to_new_name(temporary, join_path(path_, name)) : closed;
  if (!moved) remove_file(temporary);
  return moved;
}
