// trevano-view's modes, as a table: each mode is a row with its option,
// its operands, whether it takes --charset, its line of the usage, and the
// function that runs it. The command line's options and usage are made from
// it; main.cc finds the row that the command line names and runs it. Adding
// a mode is a row here and its own file.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pages/charset.h"
#include "pages/render.h"
#include "text/command_line.h"

class Book;

// What a mode is asked to do.
struct ViewRequest {
  std::string book;                 // BOOK as given
  std::optional<std::size_t> page;  // N, for the modes that take one
  std::string folder;               // DIR, for --extract
  std::optional<Charset> charset;   // --charset, for the modes that take it
};

// Where a mode writes: its output as text (checked: a failed write is an
// error), its notes on standard error, whether the output is a terminal,
// and the output for bytes that go out untouched (--raw).
struct ViewOutput {
  TextSink out;
  TextSink err;
  bool terminal = false;
  TextSink bytes;
};

struct ViewMode {
  std::string_view option;     // empty for the modes named by their operands alone
  std::string_view operands;   // "BOOK", "BOOK N" or "BOOK DIR"
  bool takes_charset;
  std::string_view summary;    // after the synopsis in the usage; "\n" starts a line
  int (*run)(const Book& book, const ViewRequest& request, const ViewOutput& output);
};

std::span<const ViewMode> view_modes();

// The pages' character set, for the modes that take it.
constexpr std::string_view kCharsetOption = "--charset";

// The command line, made from the table: its options and its usage.
const CommandLine& view_command_line();

// The modes' functions, each in a file of its own. Each returns the exit
// status, or fails with a ViewError.
int list_pages(const Book& book, const ViewRequest& request, const ViewOutput& output);
int show_page(const Book& book, const ViewRequest& request, const ViewOutput& output);
int show_raw_page(const Book& book, const ViewRequest& request, const ViewOutput& output);
int write_html(const Book& book, const ViewRequest& request, const ViewOutput& output);
int check_book(const Book& book, const ViewRequest& request, const ViewOutput& output);
int write_source(const Book& book, const ViewRequest& request, const ViewOutput& output);
int extract_book(const Book& book, const ViewRequest& request, const ViewOutput& output);
