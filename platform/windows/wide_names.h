// Names between the UTF-8 the rest of the tool speaks and the UTF-16 of the
// Windows file APIs, and the Windows errors in the words the C library
// uses, so that messages read as they do on other systems.
#pragma once

#include <string>

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);

// Sets errno from a Windows error code (GetLastError()).
void set_errno_from(unsigned long windows_error);
