#pragma once

namespace dh {

// What `dinohunt --help`, `dinohunt sim --help` and `dinohunt shot --help` print.
extern const char* const kPlayUsage;
extern const char* const kSimUsage;
extern const char* const kShotUsage;

} // namespace dh
