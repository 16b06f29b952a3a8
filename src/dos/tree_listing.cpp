#include "dos/tree_listing.h"

#include <cerrno>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/io.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

constexpr std::size_t kOutputBuffer = 1 << 20;

// A subdirectory that cannot be read (no permission, gone meanwhile, a damaged sector) is
// skipped and counted; any other failure ends the listing.
bool skippable(const Error& e) {
    return e.code() == EACCES || e.code() == EPERM || e.code() == ENOENT || e.code() == ENOTDIR || e.code() == EIO;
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
        DrivePath dir;
        stack_.push_back(*listDirectory(dir, true));
        while (!stack_.empty()) {
            Level& level = stack_.back();
            if (level.next == level.subdirectories.size()) {
                stack_.pop_back();
                if (stack_.empty()) break;
                dir.pop_back();
                line_.resize(stack_.back().lineLength);
                continue;
            }
            const std::size_t parentLength = level.lineLength;
            std::string name = std::move(level.subdirectories[level.next++]);
            line_ += '\\';
            line_ += name;
            dir.push_back(std::move(name));
            if (auto child = listDirectory(dir, false)) {
                stack_.push_back(std::move(*child));
            } else {
                dir.pop_back();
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
    // A directory on the current path: the subdirectories still to be entered.
    struct Level {
        std::size_t lineLength = 0;  // of the directory's own line
        std::vector<std::string> subdirectories;
        std::size_t next = 0;
    };

    // Lists the directory `dir` (whose line is line_) and returns the subdirectories to
    // enter; nothing when it cannot be read.
    std::optional<Level> listDirectory(const DrivePath& dir, bool isRoot) {
        std::vector<Sorted> entries;
        try {
            auto listed = drive_.listNames(dir);
            entries.reserve(listed.size());
            for (auto& entry : listed) {
                if (entry.name.empty() || entry.name[0] == '.') continue;  // hidden
                entries.push_back({upcase(entry.name), std::move(entry), entries.size()});
            }
        } catch (const Error& e) {
            if (isRoot || !skippable(e)) throw;
            noteIncomplete(line_);
            return std::nullopt;
        }
        const auto inOrder = [](const Sorted& a, const Sorted& b) {
            if (a.key != b.key) return a.key < b.key;
            return a.entry.name != b.entry.name ? a.entry.name < b.entry.name : a.order < b.order;
        };
        if (!std::is_sorted(entries.begin(), entries.end(), inOrder)) std::sort(entries.begin(), entries.end(), inOrder);

        Level level{line_.size(), {}, 0};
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
        const bool mayGoDeeper = dir.size() + 2 <= treeListingDepth;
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
            level.subdirectories.push_back(e.entry.name);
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

}  // namespace dos
