// The browser opened through the shell, as a click on a link would.
#include "platform/browser.h"

#include <cerrno>
#include <cstring>
#include <windows.h>
#include <shellapi.h>

#include "platform/windows/wide_names.h"

// ShellExecuteW gives a number above 32 when it started the handler, and
// an error code at or below it otherwise; GetLastError() says which.
Result<Done> open_in_browser(const std::string& url) {
  const std::wstring address = widen(url);
  const auto started = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (started > 32) return Done{};
  set_errno_from(GetLastError());
  return Result<Done>::failure("cannot open " + url + " in the browser: " +
                               std::strerror(errno));
}
