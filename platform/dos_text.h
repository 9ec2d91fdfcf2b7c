// Conventions of DOS text that files and typed input still follow.
#pragma once

// Ctrl-Z, the DOS end-of-file mark: text ends where it stands.
constexpr char kDosEndOfFile = 26;
