#include "dos/host_names.h"

#include <sys/stat.h>

#include "dos/cp437.h"
#include "dos/host_directory.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

bool entryExists(const fs::path& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool sameName(std::string_view entryName, std::string_view wanted, bool caseBlind) {
    if (entryName.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < entryName.size(); ++i) {
        const char e = entryName[i];
        const char w = wanted[i];
        if (e == w || e == '?') continue;
        if (!caseBlind || upcase(e) != upcase(w)) return false;
    }
    return true;
}

std::optional<std::string> findHostName(const fs::path& dir, std::string_view name) {
    if (!isPlainName(name)) return std::nullopt;
    const std::string direct = cp437ToUtf8(name);
    if (!direct.empty() && entryExists(dir / direct)) return direct;

    HostDirectory entries(dir);
    if (!entries.isOpen()) return std::nullopt;
    std::optional<std::string> caseBlindMatch;
    while (const dirent* entry = entries.next()) {
        const std::string_view hostName = entry->d_name;
        const std::string shown = utf8ToCp437(hostName);
        if (sameName(shown, name, false)) return std::string(hostName);
        if (sameName(shown, name, true) && (!caseBlindMatch || hostName < *caseBlindMatch)) caseBlindMatch = std::string(hostName);
    }
    return caseBlindMatch;
}

fs::path existingSpelling(const fs::path& file) {
    // A name that cannot be written in code page 437 is taken as it is.
    if (entryExists(file) || !file.has_filename() || hasUnmappable(file.filename().string())) return file;
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (auto found = findHostName(dir, utf8ToCp437(file.filename().string()))) return file.parent_path() / *found;
    return file;
}

}  // namespace dos
