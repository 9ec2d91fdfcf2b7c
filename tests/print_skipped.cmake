# Prints the reason of every test the last run skipped, one a line.
# Usage: cmake -DSKIPPED_DIR=DIR -P print_skipped.cmake
file(GLOB reasons "${SKIPPED_DIR}/*")
if(reasons)
  list(SORT reasons)
  message("Skipped tests, and why:")
  foreach(reason IN LISTS reasons)
    file(READ "${reason}" text)
    string(STRIP "${text}" text)
    message("  ${text}")
  endforeach()
endif()
