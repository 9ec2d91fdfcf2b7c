# Writes OUT, a header holding the names of the folders of CASES, sorted, as
# the initialiser of a list of strings; rewrites it only when the list has
# changed. The end-to-end tests are built from it, so a new folder makes them
# rebuild, and ctest lists the new case without configuring again.
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${CASES}" "${CASES}/*")
list(SORT entries)
set(content "// Made by cmake/list_golden_cases.cmake from the folders of tests/cases.\n")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${CASES}/${entry}")
    string(APPEND content "\"${entry}\",\n")
  endif()
endforeach()
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT content STREQUAL old)
  file(WRITE "${OUT}" "${content}")
endif()
