// The console: progress lines on standard output, the usage and error lines
// on standard error, one line of standard input. Messages are written byte
// for byte; their "\r\n" line ends come from the callers' texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that
// no file the tool creates is ever given one of them (an error line written
// to descriptor 2 could otherwise land in a file the program writes).
void ensure_standard_descriptors();

// The program's arguments as UTF-8, whatever the system's own encoding of
// the command line.
std::vector<std::string> program_arguments(int argc, char** argv);

void write_stdout(std::string_view text);

// Writes UTF-8 text to standard output, for a program whose output is its
// product; false if the write failed. To a Windows console the text goes
// as characters (WriteConsoleW), so that it shows right whatever the
// console's code page; to a file or a pipe, and on other systems, as its
// bytes. A character cut between two calls is held until its end comes
// (text/unicode.h tells whole characters).
bool write_stdout_text(std::string_view utf8);

// Flushes standard output first, so that in a combined log every progress
// line comes before the message.
void write_stderr(std::string_view text);

// Whether standard output is a terminal (and may be given its escape
// sequences).
bool stdout_is_terminal();

// Shows what has been written to standard output, e.g. before a prompt.
void flush_stdout();

// Reads one byte of standard input; returns false at its end or on an error.
bool read_stdin_byte(char& byte);
