#pragma once
#include <string>
#include <vector>

// `dinohunt save export|import FILE [--prefs STORE]`: the command line over core/SaveFile.
namespace dh::save {

// Returns the exit status.
int run(const std::vector<std::string>& args);

} // namespace dh::save
