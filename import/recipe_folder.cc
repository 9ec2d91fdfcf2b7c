// Recipe files named, written whole, and never over another.
#include "import/recipe_folder.h"

#include <array>
#include <optional>
#include <string_view>

#include "import/output_text.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/folder_listing.h"
#include "platform/interrupts.h"
#include "text/unicode.h"
#include "translate/diagnostics.h"
#include "translate/page_sink.h"
#include "translate/recipe_source.h"
#include "translate/translate.h"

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

// Bytes are compared, and titles looked for, a buffer at a time.
constexpr std::size_t kReadBuffer = 64 * 1024;

// Whether the open file holds exactly `bytes`, read a buffer at a time.
bool file_holds(int fd, std::string_view bytes) {
  std::string buffer(kReadBuffer, '\0');
  std::uint64_t done = 0;
  for (;;) {
    Result<std::size_t> n = read_at(fd, buffer.data(), buffer.size(), done);
    if (!n) return false;
    if (*n == 0) return done == bytes.size();
    if (done + *n > bytes.size() || bytes.substr(done, *n) != std::string_view(buffer.data(), *n))
      return false;
    done += *n;
  }
}

// Hears a translation only for the title of its first header block, and
// stops it there.
class TitleListener : public Diagnostics {
 public:
  struct Found {
    std::string title;
  };
  void report(const Diagnostic&) override {}
  void header_block(std::string_view title, std::size_t) override { throw Found{std::string(title)}; }
};

// The title of the recipe file `fd`, as the translator reads it, if its
// first buffer gives one: a recipe's title comes at its start.
std::string title_in(int fd) {
  std::string start(kReadBuffer, '\0');
  Result<std::size_t> n = read_at(fd, start.data(), start.size(), 0);
  if (!n) return "";
  start.resize(*n);
  RecipeSource in(start);
  TitleListener listener;
  MeasuringPageSink page;
  try {
    translate(in, listener, page);
  } catch (const TitleListener::Found& found) {
    return found.title;
  }
  return "";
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

Result<RecipeFolder> RecipeFolder::open(const std::string& path, Options options) {
  RecipeFolder folder(path, options);
  if (options.dry_run && !entry_exists(path)) return folder;
  Result<std::vector<std::string>> entries = folder_entries(path);
  if (!entries) return Result<RecipeFolder>::failure(entries.reason());
  for (const std::string& name : *entries) folder.names_.emplace(upper(name), name);
  return folder;
}

RecipeFolder::Series& RecipeFolder::series_of(const std::string& stem) {
  Series& series = series_[stem];
  // A number can make a device name of the stem: "COM" and 2.
  for (;; ++series.next) {
    if (is_device_name(numbered_stem(stem, series.next))) continue;
    auto there = names_.find(upper(candidate(stem, series.next)));
    if (there == names_.end()) break;
    Member member{there->second, 0, true, false, false, ""};
    Result<std::uint64_t> size = regular_file_size(join_path(path_, member.name));
    member.regular = size.ok();
    if (size) member.size = *size;
    series.members.push_back(std::move(member));
  }
  return series;
}

bool RecipeFolder::holds_bytes(const Member& member, const std::string& bytes) const {
  if (!member.regular || member.size != bytes.size()) return false;
  Result<ReadableFile> file = open_regular_file(join_path(path_, member.name));
  return file && file->size == bytes.size() && file_holds(file->fd.get(), bytes);
}

const std::string& RecipeFolder::title_of(Member& member) const {
  if (!member.title_read && member.regular) {
    if (Result<ReadableFile> file = open_regular_file(join_path(path_, member.name)))
      member.title = title_in(file->fd.get());
  }
  member.title_read = true;
  return member.title;
}

RecipeFolder::Placed RecipeFolder::place(const std::string& title, const std::string& file_title,
                                         const std::string& bytes) {
  const std::string stem = name_stem(title);
  Series& series = series_of(stem);
  for (const Member& member : series.members)
    if (holds_bytes(member, bytes)) return {Outcome::kAlreadyThere, member.name, "", ""};
  // Only a file that was there before the run is replaced: two recipes of
  // one title in one run are both kept.
  Member* same_title = nullptr;
  for (Member& member : series.members)
    if (!member.written_here && title_of(member) == file_title) {
      same_title = &member;
      break;
    }
  if (same_title && options_.replace) {
    Result<Done> written = write(same_title->name, bytes, true);
    if (!written) return {Outcome::kFailed, same_title->name, written.reason(), ""};
    same_title->size = bytes.size();
    same_title->written_here = true;
    return {Outcome::kReplaced, same_title->name, "", ""};
  }
  const std::string beside = same_title ? same_title->name : "";
  const std::string name = candidate(stem, series.next);
  Result<Done> written = write(name, bytes, false);
  if (!written) return {Outcome::kFailed, name, written.reason(), ""};
  names_.emplace(upper(name), name);
  series.members.push_back({name, bytes.size(), true, true, true, file_title});
  ++series.next;
  return {Outcome::kWritten, name, "", beside};
}

// Under a hidden temporary name, which trevano never takes for a recipe,
// then moved to its own, or over the file it replaces. Interrupts wait for
// the whole of it: a recipe file is small, and so an interrupt never finds
// the temporary file there (and the write costs no more calls to hold and
// free them).
Result<Done> RecipeFolder::write(const std::string& name, const std::string& bytes, bool replacing) {
  if (options_.dry_run) return Done{};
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
  const std::string target = join_path(path_, name);
  Result<Done> written = write_whole(file->get(), bytes);
  Result<Done> closed = written ? close_file(file->release()) : written;
  Result<Done> moved = !closed     ? closed
                       : replacing ? replace_file(temporary, target)
                                   : move_to_new_name(temporary, target);
  if (!moved) remove_file(temporary);
  return moved;
}
