// Whether a file opened by name is one inside the working folder: a program
// that shows a folder's files to others must not show one that a link
// leads to from elsewhere.
#pragma once

#include <string>

#include "platform/files.h"

// Whether `file`, opened by `name` (relative to the working folder), is
// the file at a real path inside the working folder, links resolved. It
// is the open file that is compared, so that a link changed between the
// opening and the look cannot pass a file from elsewhere.
bool lies_inside_working_folder(const UniqueFd& file, const std::string& name);
