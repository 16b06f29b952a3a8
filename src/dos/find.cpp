#include "dos/find.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/host_directory.h"
#include "dos/host_names.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

// One part (base or extension) against its pattern: '*' any run, '?' one character. A '?'
// in the name is a character like any other.
bool matchesPart(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || upcase(pattern[p]) == upcase(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Base name and extension: split at the last dot; no dot, no extension.
std::pair<std::string_view, std::string_view> splitExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// Calls visit(host name, shown name) for each entry whose name shows as it is, until it
// returns false. The others cannot be named in DOS without a '?' standing for something
// else, so nothing the program writes or deletes may reach them.
template <typename Visit>
void forEachHostEntry(const fs::path& dir, Visit visit) {
    HostDirectory entries(dir);
    if (!entries.isOpen()) return;
    while (const dirent* entry = entries.next()) {
        const std::string_view hostName = entry->d_name;
        std::string shown = shownName(hostName);
        if (shownAsItIs(hostName, shown) && !visit(hostName, std::move(shown))) return;
    }
}

bool isDirectory(const fs::path& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void unlinkFile(const fs::path& path, std::string_view name) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) throwSystemError(op::remove(), std::string(name), errno);
}

}  // namespace

bool matchesPattern(std::string_view name, std::string_view pattern) {
    const auto [base, extension] = splitExtension(name);
    const auto [basePattern, extensionPattern] = splitExtension(pattern);
    return matchesPart(base, basePattern) && matchesPart(extension, extensionPattern);
}

std::vector<std::string> findInDirectory(const fs::path& dir, std::string_view pattern) {
    std::vector<std::string> found;
    forEachHostEntry(dir, [&](std::string_view, std::string name) {
        if (matchesPattern(name, pattern)) found.push_back(std::move(name));
        return true;
    });
    return found;
}

bool existsInDirectory(const fs::path& dir, std::string_view pattern) {
    bool found = false;
    forEachHostEntry(dir, [&](std::string_view, const std::string& name) {
        found = matchesPattern(name, pattern);
        return !found;
    });
    return found;
}

fs::path entryPath(const fs::path& dir, std::string_view name) {
    // Names come from files a user can edit (name files, aktuell.cfg): none may reach
    // outside the directory.
    if (!isPlainName(name)) throwSystemError(op::read(), std::string(name), EINVAL);
    if (auto hostName = findHostName(dir, name)) return dir / *hostName;
    return dir / cp437ToUtf8(name);
}

void removeMatching(const fs::path& dir, std::string_view pattern) {
    std::vector<std::string> doomed;
    forEachHostEntry(dir, [&](std::string_view hostName, const std::string& name) {
        if (matchesPattern(name, pattern) && !isDirectory(dir / hostName)) doomed.emplace_back(hostName);
        return true;
    });
    for (const auto& hostName : doomed) unlinkFile(dir / hostName, shownName(hostName));
}

void removeFile(const fs::path& dir, std::string_view name) {
    if (auto hostName = findHostName(dir, name)) unlinkFile(dir / *hostName, name);
}

}  // namespace dos
