#include "dos/tree_listing.h"

#include <cerrno>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/io.h"
#include "dos/text_file.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

constexpr std::size_t kOutputBuffer = 256 * 1024;

// A subdirectory that cannot be read (no permission, gone or replaced by a link meanwhile,
// a damaged sector) is skipped and counted; any other failure ends the listing.
bool skippable(const Error& e) {
    const int code = e.code();
    return code == EACCES || code == EPERM || code == ENOENT || code == ENOTDIR || code == ELOOP || code == EIO;
}

// The directories entered so far, by their node on the drive: eight bytes a slot, open
// addressing, at most half full.
class NodeSet {
public:
    // False when `node` was in the set already.
    bool insert(std::uint64_t node) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        std::size_t at = slotOf(node);
        while (slots_[at] != 0) {
            if (slots_[at] == node) return false;
            at = (at + 1) & (slots_.size() - 1);
        }
        slots_[at] = node;
        ++count_;
        return true;
    }

private:
    std::size_t slotOf(std::uint64_t node) const {
        node ^= node >> 33;
        node *= 0xff51afd7ed558ccdULL;
        node ^= node >> 33;
        return std::size_t(node) & (slots_.size() - 1);
    }
    void grow() {
        std::vector<std::uint64_t> old(slots_.empty() ? 64 : slots_.size() * 2, 0);
        old.swap(slots_);
        count_ = 0;
        for (std::uint64_t node : old)
            if (node != 0) insert(node);
    }

    std::vector<std::uint64_t> slots_;
    std::size_t count_ = 0;
};

class TreeLister {
public:
    TreeLister(const Drive& drive, char letter, Writer& out) : drive_(drive), out_(out), line_{letter, ':'} {
        buffer_.reserve(kOutputBuffer + treeListingLine + 2);
    }

    TreeListingResult run() {
        if (const auto root = drive_.stat({}); root && root->node != 0) entered_.insert(root->node);
        auto root = drive_.openDirectory({});
        auto rootEntries = root->entries();
        stack_.push_back(listDirectory(std::move(root), std::move(rootEntries), 0));
        while (!stack_.empty()) {
            Level& level = stack_.back();
            if (level.next == level.subdirectories.size()) {
                stack_.pop_back();
                if (stack_.empty()) break;
                line_.resize(stack_.back().lineLength);
                continue;
            }
            const std::size_t parentLength = level.lineLength;
            const Subdirectory& sub = level.subdirectories[level.next++];
            line_ += '\\';
            line_ += sub.name;
            if (auto child = enter(level, sub.index)) {
                stack_.push_back(std::move(*child));
            } else {
                line_.resize(parentLength);
            }
        }
        flush();
        return result_;
    }

private:
    struct Sorted {
        std::string key;  // upper-cased name
        Entry entry;
        std::size_t order;  // on the drive: of two equal names the drive means the first
    };
    struct Subdirectory {
        std::size_t index;  // among the directory's entries as the drive gave them
        std::string name;
    };
    // A directory on the current path, open, with the subdirectories still to be entered.
    struct Level {
        std::unique_ptr<OpenDirectory> directory;
        std::size_t depth = 0;       // names in its path
        std::size_t lineLength = 0;  // of the directory's own line
        std::vector<Subdirectory> subdirectories;
        std::size_t next = 0;
    };

    // The subdirectory `index` of `parent`, whose line is line_, opened and listed; nothing
    // when it cannot be read.
    std::optional<Level> enter(Level& parent, std::size_t index) {
        std::unique_ptr<OpenDirectory> directory;
        std::vector<Entry> entries;
        try {
            directory = parent.directory->enter(index);
            entries = directory->entries();
        } catch (const Error& e) {
            if (!skippable(e)) throw;
            noteIncomplete(line_);
            return std::nullopt;
        }
        return listDirectory(std::move(directory), std::move(entries), parent.depth + 1);
    }

    // Lists the entries of the directory whose line is line_ and returns the subdirectories
    // to enter.
    Level listDirectory(std::unique_ptr<OpenDirectory> directory, std::vector<Entry> listed, std::size_t depth) {
        std::vector<Sorted> entries;
        entries.reserve(listed.size());
        for (std::size_t i = 0; i < listed.size(); ++i) {
            Entry& entry = listed[i];
            if (entry.name.empty() || entry.name[0] == '.') continue;  // hidden
            entries.push_back({upcase(entry.name), std::move(entry), i});
        }
        listed = {};
        const auto inOrder = [](const Sorted& a, const Sorted& b) {
            if (a.key != b.key) return a.key < b.key;
            return a.entry.name != b.entry.name ? a.entry.name < b.entry.name : a.order < b.order;
        };
        if (!std::is_sorted(entries.begin(), entries.end(), inOrder)) std::sort(entries.begin(), entries.end(), inOrder);

        Level level{std::move(directory), depth, line_.size(), {}, 0};
        bool namesTooLong = false;
        for (const auto& e : entries) {
            if (!fits(e.entry.name)) {
                namesTooLong = true;
                continue;
            }
            line_ += '\\';
            line_ += e.entry.name;
            emit();
            line_.resize(level.lineLength);
        }
        if (namesTooLong) noteIncomplete(line_);

        // Only the subdirectories are kept while going down. A name given twice in one
        // directory (only a damaged CD has that) names the first.
        const bool mayGoDeeper = depth + 2 <= treeListingDepth;
        const std::string* previous = nullptr;
        for (auto& e : entries) {
            if (!e.entry.directory || e.entry.symlink || !fits(e.entry.name)) continue;
            const bool again = previous && *previous == e.entry.name;
            previous = &e.entry.name;
            if (again) continue;
            if (!mayGoDeeper) {
                noteIncomplete(line_ + '\\' + e.entry.name);
                continue;
            }
            if (e.entry.node != 0 && !entered_.insert(e.entry.node)) continue;  // listed, entered elsewhere
            level.subdirectories.push_back({e.order, e.entry.name});
        }
        return level;
    }

    bool fits(const std::string& name) const { return line_.size() + 1 + name.size() <= treeListingLine; }

    void noteIncomplete(const std::string& line) {
        if (result_.unreadableFolders++ == 0) result_.firstUnreadable = line;
    }

    void emit() {
        buffer_ += line_;
        buffer_ += "\r\n";
        ++result_.lines;
        if (buffer_.size() >= kOutputBuffer) flush();
    }

    void flush() {
        out_.write(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

    const Drive& drive_;
    Writer& out_;
    std::string line_;  // the line of the directory being listed, "E:\GAMES"
    std::string buffer_;
    std::vector<Level> stack_;
    NodeSet entered_;
    TreeListingResult result_;
};

}  // namespace

TreeListingResult writeTreeListing(const Drive& drive, char letter, const fs::path& listingFile) {
    auto out = createHostFile(listingFile, utf8ToCp437(listingFile.filename().string()));
    const auto result = TreeLister(drive, upcase(letter), *out).run();
    out->commit();
    return result;
}

char listingLineDrive(std::string_view line) {
    if (line.size() < 3 || line[1] != ':' || line[2] != '\\') return 0;
    const char letter = upcase(line[0]);
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

char listingDrive(const fs::path& listingFile, const std::string& name) {
    auto listing = openHostFile(listingFile, name);
    LineReader lines(*listing);
    std::string first;
    return lines.next(first) ? listingLineDrive(first) : 0;
}

}  // namespace dos
