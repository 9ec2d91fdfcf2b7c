// The floor under trevano-import, for bench.py: it reads the same input
// files the import reads (whole, without parsing them; with --html it also
// runs libxml2's HTML parser over each with empty callbacks, the least a
// page reader does), then writes the files a reference import wrote, from
// memory, each with one open(O_CREAT|O_EXCL), write and close, into a new
// folder. With --whole each file is written as trevano-import must write
// it, whole or not at all whatever ends the run: an unnamed file, its
// bytes, a link to its name, a close. The files to write come packed in
// one file read in one go: a name line, a size line, then that many bytes,
// for each.
//
//   import-floor [--html] [--whole] PACK OUTDIR INPUT...
#include <fcntl.h>
#include <libxml/HTMLparser.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "import-floor: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

std::string read_whole(const char* path) {
  const int fd = open(path, O_RDONLY);
  if (fd < 0) fail(path);
  struct stat status;
  if (fstat(fd, &status) != 0) fail(path);
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) fail(path);
    done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0) fail(path);
  return bytes;
}

// Parses a page and keeps nothing: every callback left empty.
void parse_html(const std::string& page) {
  htmlSAXHandler handler;
  std::memset(&handler, 0, sizeof handler);
  htmlParserCtxtPtr context = htmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr,
                                                       XML_CHAR_ENCODING_UTF8);
  if (!context) fail("libxml2");
  htmlCtxtUseOptions(context, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  htmlParseChunk(context, page.data(), static_cast<int>(page.size()), 1);
  htmlFreeParserCtxt(context);
}

std::string_view next_line(std::string_view& pack) {
  const std::size_t end = pack.find('\n');
  if (end == std::string_view::npos) {
    errno = EINVAL;
    fail("the pack is cut short");
  }
  const std::string_view line = pack.substr(0, end);
  pack.remove_prefix(end + 1);
  return line;
}

void write_file(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) fail(path);
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) fail(path);
  if (close(fd) != 0) fail(path);
}

// Written with no name, then linked: the fewest calls that leave a file
// whole or absent.
void write_whole_file(const std::string& folder, const std::string& path, std::string_view bytes) {
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY, 0644);
  if (fd < 0) fail(folder);
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) fail(path);
  if (linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) != 0) fail(path);
  if (close(fd) != 0) fail(path);
}

void write_pack(const std::string& pack_bytes, const std::string& folder, bool whole) {
  std::string_view pack = pack_bytes;
  while (!pack.empty()) {
    const std::string name(next_line(pack));
    const std::size_t size = std::strtoull(std::string(next_line(pack)).c_str(), nullptr, 10);
    if (size > pack.size()) {
      errno = EINVAL;
      fail("the pack is cut short");
    }
    if (whole)
      write_whole_file(folder, folder + "/" + name, pack.substr(0, size));
    else
      write_file(folder + "/" + name, pack.substr(0, size));
    pack.remove_prefix(size);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const bool html = argc > first && std::strcmp(argv[first], "--html") == 0;
  if (html) ++first;
  const bool whole = argc > first && std::strcmp(argv[first], "--whole") == 0;
  if (whole) ++first;
  if (argc - first < 2) {
    std::fprintf(stderr, "usage: import-floor [--html] [--whole] PACK OUTDIR INPUT...\n");
    return 2;
  }
  const std::string pack = read_whole(argv[first]);
  const std::string folder = argv[first + 1];
  std::size_t input_bytes = 0;
  for (int i = first + 2; i < argc; ++i) {
    const std::string input = read_whole(argv[i]);
    input_bytes += input.size();
    if (html) parse_html(input);
  }
  if (mkdir(folder.c_str(), 0755) != 0) fail(folder);
  write_pack(pack, folder, whole);
  std::printf("%zu input bytes read\n", input_bytes);
  return 0;
}
