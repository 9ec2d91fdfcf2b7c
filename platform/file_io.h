// Reading and writing open files, by position where it matters, with
// 64-bit offsets on every system. Each call returns a Result (files.h): the
// number of bytes moved, or the system's reason; an interrupted call is
// tried again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/result.h"

// Reads up to `size` bytes at the file's current position; 0 at its end.
Result<std::size_t> read_some(int fd, char* out, std::size_t size);
// Moves the file's current position back to its start, so that it can be
// read through again.
Result<Done> rewind_file(int fd);
// Reads up to `size` bytes at `offset`; 0 at the end of the file.
Result<std::size_t> read_at(int fd, char* out, std::size_t size, std::uint64_t offset);
// Writes up to `size` bytes at `offset`; gives how many were taken.
Result<std::size_t> write_at(int fd, const char* data, std::size_t size, std::uint64_t offset);
// Writes all `size` bytes at `offset`, in as many writes as it takes: a
// write may take fewer bytes than asked (a file size limit reached part
// way). A write that takes nothing fails, "nothing written", rather than
// being tried forever.
Result<Done> write_all_at(int fd, const char* data, std::size_t size, std::uint64_t offset);
// Cuts (or extends) the file to `size` bytes.
Result<Done> resize_file(int fd, std::uint64_t size);
// Closes the file; fails if the system reports a failure (a close can be
// where a failed write-back shows).
Result<Done> close_file(int fd);
