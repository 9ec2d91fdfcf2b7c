// The promise of a run that meets a failing write: the complete book with
// status 0, or status 255, "file write failed" and the folder as it was.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/run_tool.h"

inline void expect_complete_book_or_nothing(const RunResult& result, const FolderSnapshot& after,
                                            const FolderSnapshot& complete,
                                            const FolderSnapshot& inputs) {
  if (result.status == 0) {
    EXPECT_EQ(after, complete);
  } else {
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.err, "ERROR: file write failed\r\n");
    EXPECT_EQ(after, inputs);
  }
}
