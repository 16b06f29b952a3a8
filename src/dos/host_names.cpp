/*
 * Maps between host file names and the code page 437 names shown for them. shownName gives the
 * display form, and shownAsItIs tells whether that form still identifies the host name. Lookups go
 * the other way: findHostNameAt tries the direct UTF-8 spelling, then scans the directory and lets
 * HostNameChoice pick among the entries.
 */
#include "dos/host_names.h"

#include <fcntl.h>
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

// A byte of a shown name that would end a line, split a path or change what a screen
// shows: the control codes, DEL and the two separators.
bool breaksNames(unsigned char ch) { return ch < 0x20 || ch == 0x7F || ch == '\\' || ch == '/'; }

bool plainAscii(std::string_view name) {
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 || breaksNames(c)) return false;
    }
    return true;
}

}  // namespace

std::string shownName(std::string_view hostName) {
    if (plainAscii(hostName)) return std::string(hostName);
    std::string shown = utf8ToCp437(hostName);
    for (char& ch : shown)
        if (breaksNames(static_cast<unsigned char>(ch))) ch = '?';
    return shown;
}

// The result views either hostName or scratch, so it is valid only while both live and until
// scratch is used again.
std::string_view shownName(std::string_view hostName, std::string& scratch) {
    if (plainAscii(hostName)) return hostName;
    scratch = shownName(hostName);
    return scratch;
}

// Converting back must give the host name again. A name of "a" plus byte 0x01 shows as "a?", which
// converts back to "a?", so it fails.
bool shownAsItIs(std::string_view hostName, std::string_view shown) {
    if (plainAscii(hostName)) return shown == hostName;
    return cp437ToUtf8(shown) == hostName;
}

bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is needed because the literal holds a NUL, at which a plain C string would end.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool sameName(std::string_view entryName, std::string_view wanted, bool caseBlind) {
    if (entryName.size() != wanted.size()) return false;
    if (!caseBlind) return entryName == wanted;
    for (std::size_t i = 0; i < entryName.size(); ++i)
        if (entryName[i] != wanted[i] && upcase(entryName[i]) != upcase(wanted[i])) return false;
    return true;
}

bool HostNameChoice::offer(std::string_view hostName, std::string_view shown) {
    if (sameName(shown, name_, false)) {
        chosen_ = std::string(hostName);
        return true;
    }
    // Among case-blind matches the smallest host name wins, whatever order the directory lists
    // them in: for "ReadMe", "README" beats "readme". An exact match overrides this and ends the
    // scan.
    if (sameName(shown, name_, true) && (!chosen_ || hostName < *chosen_)) chosen_ = std::string(hostName);
    return false;
}

std::optional<std::string> findHostNameAt(int dirFd, std::string_view name, Reach reach) {
    if (!isPlainName(name)) return std::nullopt;
    const std::string direct = cp437ToUtf8(name);
    struct stat st;
    // Not following links lets a dangling link count as an existing entry.
    if (::fstatat(dirFd, direct.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return direct;

    HostDirectory entries(dirFd);
    if (!entries.isOpen()) return std::nullopt;
    HostNameChoice choice(name);
    while (const dirent* entry = entries.next()) {
        const std::string_view hostName = entry->d_name;
        const std::string shown = shownName(hostName);
        if (reach == Reach::NamesAsTheyAre && !shownAsItIs(hostName, shown)) continue;
        if (choice.offer(hostName, shown)) break;
    }
    return choice.chosen();
}

std::optional<std::string> findHostName(const fs::path& dir, std::string_view name) {
    // O_PATH needs no read permission on the directory, so the direct lookup can succeed even
    // where the scan cannot open it.
    const OwnedFd fd(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    return findHostNameAt(fd.get(), name, Reach::NamesAsTheyAre);
}

fs::path existingSpelling(const fs::path& file) {
    // A name that cannot be written in code page 437 is taken as it is.
    if (entryExists(file) || !file.has_filename() || hasUnmappable(file.filename().string())) return file;
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // Joined to the original parent rather than dir, so a bare file name comes back without a
    // leading "./".
    if (auto found = findHostName(dir, utf8ToCp437(file.filename().string()))) return file.parent_path() / *found;
    return file;
}

}  // namespace dos
