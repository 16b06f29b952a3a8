/*
 * Reads a directory once, in the constructor, and answers the name lookups from that list, so
 * entries created or deleted later go unnoticed by them. Each entry keeps its host name, its shown
 * form and whether it is shown as it is. Pattern and case-blind lookups pass over entries without
 * that flag; the exact host spelling in entryPath does not ask for it.
 */
#include "dos/directory_names.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/find.h"
#include "dos/host_directory.h"
#include "dos/host_names.h"

namespace fs = std::filesystem;

namespace dos {

DirectoryNames::DirectoryNames(const fs::path& dir) : dir_(dir) {
    HostDirectory entries(dir);
    // After a failed open the list stays empty, so anyMatches and holds return false.
    openError_ = entries.openError();
    if (!entries.isOpen()) return;
    while (const dirent* entry = entries.next()) {
        std::string hostName = entry->d_name;
        std::string shown = shownName(hostName);
        // Must be worked out before push_back moves both strings away.
        const bool asItIs = shownAsItIs(hostName, shown);
        entries_.push_back({std::move(hostName), std::move(shown), asItIs});
    }
}

bool DirectoryNames::anyMatches(std::string_view pattern) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return entry.asItIs && matchesPattern(entry.shown, pattern); });
}

bool DirectoryNames::holds(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return entry.asItIs && sameName(entry.shown, name, true); });
}

// As findHostName: the exact spelling where an entry has it, else the entry shown alike,
// else the first by host name of those equal case-blind; only entries shown as they are.
fs::path DirectoryNames::entryPath(std::string_view name) const {
    if (!isPlainName(name)) throwSystemError(op::read(), std::string(name), EINVAL);
    const std::string direct = cp437ToUtf8(name);
    const auto spelledSo = [&](const Entry& entry) { return entry.hostName == direct; };
    if (std::any_of(entries_.begin(), entries_.end(), spelledSo)) return dir_ / direct;
    HostNameChoice choice(name);
    for (const Entry& entry : entries_)
        if (entry.asItIs && choice.offer(entry.hostName, entry.shown)) break;
    // With nothing chosen, the converted name itself is joined on, so the path returned may name
    // no existing entry.
    return dir_ / choice.chosen().value_or(direct);
}

}  // namespace dos
