#pragma once
// Names of the program directory that the searches look up literally: an archive name such
// as "*LEER*" is a name here, never a pattern.

#include <filesystem>
#include <string_view>

namespace search {

// Is there an entry of exactly this name (case-blind, as DOS names are)?
bool existsNamed(const std::filesystem::path& dir, std::string_view name);

}  // namespace search
