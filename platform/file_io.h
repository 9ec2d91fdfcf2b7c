// Reading and writing open files, by position where it matters, with
// 64-bit offsets on every system. A failed call returns -1 (or false) with
// the reason left for error_text(); an interrupted call is tried again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads up to `size` bytes at the file's current position; 0 at its end.
std::int64_t read_some(int fd, char* out, std::size_t size);
// Reads up to `size` bytes at `offset`; 0 at the end of the file.
std::int64_t read_at(int fd, char* out, std::size_t size, std::uint64_t offset);
// Writes up to `size` bytes at `offset`; returns how many were taken.
std::int64_t write_at(int fd, const char* data, std::size_t size, std::uint64_t offset);
// Cuts (or extends) the file to `size` bytes.
bool resize_file(int fd, std::uint64_t size);
// Closes the file; false if the system reports a failure (a close can be
// where a failed write-back shows).
bool close_file(int fd);

// The system's words for the last failure.
std::string error_text();
