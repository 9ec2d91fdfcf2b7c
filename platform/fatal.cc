// The fatal error exit shared by every part of the tool, and the words for
// whatever ends a run.
#include "platform/fatal.h"

#include <new>

void fail(const std::string& message) { throw FatalError(message); }

std::string message_of(std::exception_ptr thrown) {
  try {
    std::rethrow_exception(thrown);
  } catch (const FatalError& error) {
    return error.what();
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& error) {
    return std::string("unexpected error: ") + error.what();
  } catch (...) {
    return "unexpected error";
  }
}
