#pragma once
// DOS find-first: wildcard names, case-blind. "*.*" matches every name, also one without an
// extension; "!1.*" matches "!1" and "!1.BAK"; "?" is one character. Files and directories,
// hidden ones included, never "." or "..". In a host directory (the program directory) only
// entries whose names show as they are are found (see host_names.h): a name with a '?'
// standing for another character is never found, written over or deleted.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// Does the code page 437 name match the DOS pattern?
bool matchesPattern(std::string_view name, std::string_view pattern);

// Host directory (the program directory): the names (code page 437) of the entries that
// match, in directory order. Empty when the directory cannot be read.
std::vector<std::string> findInDirectory(const std::filesystem::path& dir, std::string_view pattern);
bool existsInDirectory(const std::filesystem::path& dir, std::string_view pattern);

// The host path of `name` (code page 437) in `dir`: an existing entry matching it case-blind
// (exact spelling first), else dir / name. A '?' in `name` is a '?'. Throws dos::Error for a
// name that could lead out of `dir` (empty, ".", "..", or holding '/', '\\' or NUL).
std::filesystem::path entryPath(const std::filesystem::path& dir, std::string_view name);

// Deletes every file in `dir` that matches the pattern (directories are left alone).
void removeMatching(const std::filesystem::path& dir, std::string_view pattern);
// Deletes one file if it exists (case-blind), its name taken literally, never as a pattern;
// throws dos::Error when it cannot.
void removeFile(const std::filesystem::path& dir, std::string_view name);

}  // namespace dos
