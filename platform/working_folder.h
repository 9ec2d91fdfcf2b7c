// The process's working folder, which every relative name is read from: a
// program that works in a folder given to it moves there once.
#pragma once

#include <string>

#include "platform/result.h"

// Makes `path` the working folder.
Result<Done> enter_folder(const std::string& path);
