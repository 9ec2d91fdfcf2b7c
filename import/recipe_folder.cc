// Recipe files named, written whole, and never over another.
#include "import/recipe_folder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string_view>

#include "bookfiles/new_file.h"
#include "import/output_text.h"
#include "platform/files.h"
#include "text/unicode.h"
#include "translate/diagnostics.h"
#include "translate/page_sink.h"
#include "translate/recipe_source.h"
#include "translate/translate.h"

namespace {

constexpr std::size_t kLongestStem = 8;
constexpr std::string_view kExtension = ".REC";
constexpr std::string_view kNoLetters = "RECIPE";

char upper_char(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper(std::string text) {
  for (char& c : text) c = upper_char(c);
  return text;
}

bool is_device_name(const std::string& stem) {
  static constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view device : kDevices)
    if (stem == device) return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

std::size_t digits_of(unsigned n) { return std::to_string(n).size(); }

// What the names numbered with `width` digits keep of a stem: as much of
// it as leaves room for the number.
std::string_view kept_of(std::string_view stem, std::size_t width) {
  return stem.substr(0, kLongestStem - width);
}

// The n-th name for a stem, without its extension: the stem, then the stem
// cut to make room for n.
std::string numbered_stem(const std::string& stem, unsigned n) {
  if (n == 1) return stem;
  const std::string number = std::to_string(n);
  return std::string(kept_of(stem, number.size())) + number;
}

// The names numbered with `width` digits after the same kept part of a
// stem share this key; the stem itself (number 1) is its own.
std::string series_key(std::string_view kept, std::size_t width) {
  return std::string(kept) + "/" + std::to_string(width);
}
std::string number_width_key(const std::string& stem, unsigned n) {
  return n == 1 ? stem : series_key(kept_of(stem, digits_of(n)), digits_of(n));
}

// A stem holds only capitals and digits (name_stem), so the name is in
// upper case as it is made.
std::string candidate(const std::string& stem, unsigned n) {
  std::string name = numbered_stem(stem, n);
  name.append(kExtension);
  return name;
}

// Bytes are compared, and titles looked for, a buffer at a time.
constexpr std::size_t kReadBuffer = 64 * 1024;

// Hands `use` the open file's bytes a buffer at a time, while it asks
// for more; the reason if the file cannot be read.
template <typename Use>
Result<Done> for_each_buffer(FileSystem& files, int fd, Use use) {
  std::string buffer(kReadBuffer, '\0');
  for (std::uint64_t done = 0;;) {
    Result<std::size_t> n = files.read_at(fd, buffer.data(), buffer.size(), done);
    if (!n) return Result<Done>::failure(n.reason());
    if (*n == 0 || !use(std::string_view(buffer.data(), *n), done)) return Done{};
    done += *n;
  }
}

// Whether the open file holds exactly `bytes`.
Result<bool> file_holds(FileSystem& files, int fd, std::string_view bytes) {
  std::uint64_t seen = 0;
  bool same = true;
  Result<Done> read = for_each_buffer(files, fd, [&](std::string_view part, std::uint64_t at) {
    same = at + part.size() <= bytes.size() && bytes.substr(at, part.size()) == part;
    seen = at + part.size();
    return same;
  });
  if (!read) return Result<bool>::failure(read.reason());
  return same && seen == bytes.size();
}

// A hash of bytes fed in parts of any size, only to find candidates, whose
// bytes are then compared: a word of eight bytes at a time, each mixed in
// by a multiply and a rotation, the length last.
class BytesHash {
 public:
  void add(std::string_view bytes) {
    length_ += bytes.size();
    if (held_ > 0) {
      const std::size_t take = std::min(kWord - held_, bytes.size());
      std::memcpy(word_ + held_, bytes.data(), take);
      held_ += take;
      bytes.remove_prefix(take);
      if (held_ < kWord) return;
      mix(word_);
      held_ = 0;
    }
    for (; bytes.size() >= kWord; bytes.remove_prefix(kWord)) mix(bytes.data());
    std::memcpy(word_, bytes.data(), bytes.size());
    held_ = bytes.size();
  }
  std::uint64_t value() const {
    BytesHash last = *this;
    std::memset(last.word_ + held_, 0, kWord - held_);
    last.mix(last.word_);
    return (last.hash_ ^ length_) * kMultiplier;
  }

 private:
  static constexpr std::size_t kWord = sizeof(std::uint64_t);
  static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;
  void mix(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, kWord);
    hash_ = std::rotl((hash_ ^ word) * kMultiplier, 31);
  }
  std::uint64_t hash_ = 0xcbf29ce484222325;
  std::uint64_t length_ = 0;
  char word_[kWord] = {};
  std::size_t held_ = 0;
};
std::uint64_t bytes_hash(std::string_view bytes) {
  BytesHash hash;
  hash.add(bytes);
  return hash.value();
}
// The hash of the open file's bytes.
Result<std::uint64_t> file_hash(FileSystem& files, int fd) {
  BytesHash hash;
  Result<Done> read = for_each_buffer(files, fd, [&](std::string_view part, std::uint64_t) {
    hash.add(part);
    return true;
  });
  if (!read) return Result<std::uint64_t>::failure(read.reason());
  return hash.value();
}
// A place a file can hold in name series: the key of the series part
// (as `number_width_key` makes it) and its number there.
struct SeriesPlace {
  std::string key;
  unsigned n;
};

// Every place of the file `name` in name series: number 1 of the stem that
// is its whole name, and n of each stem whose kept part stands before a
// number n (with no leading zero) that ends it.
std::vector<SeriesPlace> series_places(std::string_view name) {
  std::vector<SeriesPlace> places;
  if (name.size() <= kExtension.size()) return places;
  const std::string base = upper(std::string(name.substr(0, name.size() - kExtension.size())));
  places.push_back({base, 1});
  unsigned n = 0, scale = 1;
  for (std::size_t width = 1; width < kLongestStem && width < base.size(); ++width, scale *= 10) {
    const char c = base[base.size() - width];
    if (c < '0' || c > '9') break;
    n += static_cast<unsigned>(c - '0') * scale;
    if (c != '0' && n >= 2)
      places.push_back({series_key(std::string_view(base).substr(0, base.size() - width), width), n});
  }
  return places;
}

// The number of the file `name` in `stem`'s series, if it is one of its
// names.
std::optional<unsigned> series_number(std::string_view name, const std::string& stem) {
  for (const SeriesPlace& place : series_places(name))
    if (place.key == number_width_key(stem, place.n)) return place.n;
  return std::nullopt;
}

// The keys of every part of `stem`'s series: the stem, then each width of
// number.
std::vector<std::string> series_keys(const std::string& stem) {
  std::vector<std::string> keys{stem};
  for (std::size_t width = 1; width < kLongestStem; ++width)
    keys.push_back(series_key(kept_of(stem, width), width));
  return keys;
}

// Hears a translation only for the title of its first header block, and
// stops it there.
class TitleListener : public Diagnostics {
 public:
  void report(const Diagnostic&) override {}
  void header_block(std::string_view title, std::size_t) override {
    title_ = title;
    stop();
  }
  // The title, or "" if the translation gave no header block.
  std::string& title() { return title_; }

 private:
  std::string title_;
};

// The title of the recipe file `fd`, as the translator reads it, if its
// first buffer gives one ("" if not): a recipe's title comes at its start.
Result<std::string> title_in(FileSystem& files, int fd) {
  std::string start(kReadBuffer, '\0');
  Result<std::size_t> n = files.read_at(fd, start.data(), start.size(), 0);
  if (!n) return Result<std::string>::failure(n.reason());
  start.resize(*n);
  RecipeSource in(start);
  TitleListener listener;
  MeasuringPageSink page;
  translate(in, listener, page);
  return std::move(listener.title());
}

// Why a file of the folder, open, could not be read, as a recipe's fault.
std::string unread(const std::string& name, const std::string& reason) {
  return name + ": cannot read: " + reason;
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

Result<RecipeFolder> RecipeFolder::open(const std::string& path, Options options,
                                        FileSystem& files) {
  RecipeFolder folder(path, options, files);
  if (options.dry_run && !files.entry_exists(path)) return folder;
  Result<std::vector<std::string>> entries = files.folder_entries(path);
  if (!entries) return Result<RecipeFolder>::failure(entries.reason());
  for (std::string& name : *entries) {
    folder.names_.emplace(upper(name), static_cast<Index>(folder.files_.size()));
    folder.files_.emplace_back().name = std::move(name);
  }
  return folder;
}

// Sizes are looked at, once, when the first recipe is placed: a stat
// each, no read. A file whose size cannot be learnt (not a regular file,
// or gone) is not one the recipe can be.
void RecipeFolder::learn_sizes() {
  if (sizes_known_) return;
  sizes_known_ = true;
  for (Index i = 0; i < files_.size(); ++i) {
    File& file = files_[i];
    if (!upper(file.name).ends_with(kExtension)) continue;
    if (Result<std::uint64_t> size = file_system_->regular_file_size(path_of(file))) {
      file.size = *size;
      for (SeriesPlace& place : series_places(file.name))
        unhashed_[{std::move(place.key), file.size}].push_back(i);
    }
  }
}

std::string RecipeFolder::path_of(const File& file) const { return join_path(path_, file.name); }

// A file that cannot be opened hashes as 0, which leads to a comparison
// that opening it again turns down.
Result<std::uint64_t> RecipeFolder::hash_of(File& file) {
  if (file.hash) return *file.hash;
  Result<ReadableFile> opened = file_system_->open_regular_file(path_of(file));
  if (!opened) return *(file.hash = 0);
  Result<std::uint64_t> hash = file_hash(*file_system_, opened->fd.get());
  if (!hash) return Result<std::uint64_t>::failure(unread(file.name, hash.reason()));
  return *(file.hash = *hash);
}

Result<bool> RecipeFolder::holds(const File& file, const std::string& bytes) const {
  // What a dry run wrote is not there to read.
  if (options_.dry_run && file.written_here) return file.size == bytes.size();
  if (file.size != bytes.size()) return false;
  Result<ReadableFile> opened = file_system_->open_regular_file(path_of(file));
  if (!opened || opened->size != bytes.size()) return false;
  Result<bool> same = file_holds(*file_system_, opened->fd.get(), bytes);
  if (!same) return Result<bool>::failure(unread(file.name, same.reason()));
  return same;
}

// The files there before the run, of `stem`'s series and of `size`, are
// hashed, once: a part of the series is done with once all its files are.
Result<Done> RecipeFolder::hash_series(const std::string& stem, std::uint64_t size) {
  for (std::string& key : series_keys(stem)) {
    auto unhashed = unhashed_.find({std::move(key), size});
    if (unhashed == unhashed_.end()) continue;
    for (Index i : unhashed->second) {
      if (files_[i].hash) continue;
      Result<std::uint64_t> hash = hash_of(files_[i]);
      if (!hash) return Result<Done>::failure(hash.reason());
      by_hash_.emplace(*hash, i);
    }
    unhashed_.erase(unhashed);
  }
  return Done{};
}

Result<std::optional<RecipeFolder::Index>> RecipeFolder::already_there(const std::string& stem,
                                                                       const std::string& bytes,
                                                                       std::uint64_t hash) {
  using There = Result<std::optional<Index>>;
  learn_sizes();
  // A folder empty at the start has no file to hash.
  if (!unhashed_.empty())
    if (Result<Done> hashed = hash_series(stem, bytes.size()); !hashed)
      return There::failure(hashed.reason());
  auto [same, end] = by_hash_.equal_range(hash);
  for (auto it = same; it != end; ++it) {
    const File& file = files_[it->second];
    if (file.hash != hash || !series_number(file.name, stem)) continue;
    Result<bool> held = holds(file, bytes);
    if (!held) return There::failure(held.reason());
    if (*held) return std::optional<Index>(it->second);
  }
  return std::optional<Index>();
}

Result<unsigned> RecipeFolder::next_number(const std::string& stem) {
  for (unsigned n = std::max(1u, stem_taken_below_[stem]);;) {
    unsigned& taken_below = taken_below_[number_width_key(stem, n)];
    if (taken_below > n) {
      n = taken_below;
      continue;
    }
    Result<bool> is_taken = taken(stem, n);
    if (!is_taken) return Result<unsigned>::failure(is_taken.reason());
    if (!*is_taken) return n;
    taken_below = ++n;
  }
}

// Whether the n-th name for `stem` is in the folder, or may not be used:
// a number can make a device name of the stem ("COM" and 2). A file there
// before the run has its title read as the search passes it; one that
// cannot be opened has none.
Result<bool> RecipeFolder::taken(const std::string& stem, unsigned n) {
  if (is_device_name(numbered_stem(stem, n))) return true;
  auto there = names_.find(candidate(stem, n));
  if (there == names_.end()) return false;
  File& file = files_[there->second];
  if (file.written_here || file.title_read) return true;
  if (Result<ReadableFile> opened = file_system_->open_regular_file(path_of(file))) {
    Result<std::string> title = title_in(*file_system_, opened->fd.get());
    if (!title) return Result<bool>::failure(unread(file.name, title.reason()));
    if (!title->empty()) by_title_.emplace(std::move(*title), there->second);
  }
  file.title_read = true;
  return true;
}

std::optional<RecipeFolder::Index> RecipeFolder::titled(const std::string& stem,
                                                        const std::string& file_title) const {
  std::optional<Index> first;
  unsigned first_number = 0;
  auto [same, end] = by_title_.equal_range(file_title);
  for (auto it = same; it != end; ++it) {
    const File& file = files_[it->second];
    std::optional<unsigned> n = series_number(file.name, stem);
    if (file.written_here || !n || (first && *n >= first_number)) continue;
    first = it->second;
    first_number = *n;
  }
  return first;
}

RecipeFolder::Placed RecipeFolder::place(const std::string& title, const std::string& file_title,
                                         const std::string& bytes) {
  const std::string stem = name_stem(title);
  const std::uint64_t hash = bytes_hash(bytes);
  Result<std::optional<Index>> there = already_there(stem, bytes, hash);
  if (!there) return {Outcome::kFailed, "", there.reason(), ""};
  if (*there) return {Outcome::kAlreadyThere, files_[**there].name, "", ""};
  Result<unsigned> n = next_number(stem);
  if (!n) return {Outcome::kFailed, "", n.reason(), ""};
  std::optional<Index> same_title = titled(stem, file_title);
  if (same_title && options_.replace) {
    File& file = files_[*same_title];
    Result<Done> written = write(file.name, bytes, true);
    if (!written) return {Outcome::kFailed, file.name, written.reason(), ""};
    // Replaced once a run: a second recipe of the title is kept beside.
    file.written_here = true;
    file.size = bytes.size();
    file.hash = hash;
    by_hash_.emplace(hash, *same_title);
    return {Outcome::kReplaced, file.name, "", ""};
  }
  const std::string name = candidate(stem, *n);
  Result<Done> written = write(name, bytes, false);
  if (!written) return {Outcome::kFailed, name, written.reason(), ""};
  const auto index = static_cast<Index>(files_.size());
  files_.push_back({name, true, bytes.size(), hash, true});
  names_.emplace(name, index);
  stem_taken_below_[stem] = *n + 1;
  by_hash_.emplace(hash, index);
  return {Outcome::kWritten, name, "", same_title ? files_[*same_title].name : ""};
}

// Whole or not at all, and never over another file (new_file.h).
Result<Done> RecipeFolder::write(const std::string& name, const std::string& bytes, bool replacing) {
  if (options_.dry_run) return Done{};
  Result<Done> written = replacing ? replace_with_new_file(path_, name, bytes, *file_system_)
                                   : write_new_file(path_, name, bytes, *file_system_);
  if (!written) return Result<Done>::failure(name + ": cannot write: " + written.reason());
  return written;
}
