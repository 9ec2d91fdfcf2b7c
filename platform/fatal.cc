// The fatal error exit shared by every part of the tool.
#include "platform/fatal.h"

void fail(const std::string& message) { throw FatalError(message); }
