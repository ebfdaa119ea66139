#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dh::fuzz {

// A private folder for one fuzzer process, on a memory file system where there is one.
std::filesystem::path scratchDir(const char* name);

void writeFile(const std::filesystem::path& path, std::string_view bytes);

// The input cut at each line "----": a scene and the templates it may use, in one input.
std::vector<std::string_view> splitParts(std::string_view input, std::size_t most);

} // namespace dh::fuzz
