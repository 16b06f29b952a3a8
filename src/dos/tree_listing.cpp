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
#include "dos/tree_listing_order.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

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

static_assert(treeListingLine <= ListingBatch::longestName);

std::size_t subdirectoriesBatch(const TreeListingMemory& memory, std::size_t depth) {
    return memory.subdirectoriesAtRoot >> std::min<std::size_t>(depth, 5);
}

bool hidden(std::string_view name) { return name.empty() || name[0] == '.'; }

class TreeLister : private EarlyEntries {
public:
    TreeLister(const Drive& drive, char letter, Writer& out, ListedEntrySink* listed, const TreeListingMemory& memory)
        : drive_(drive), out_(out), listed_(listed), memory_(memory), line_{letter, ':'},
          lines_(memory.sortedAtOnce, memory.partsDirectory) {}

    TreeListingResult run() {
        if (const auto root = drive_.stat({}); root && root->node != 0) entered_.insert(root->node);
        stack_.push_back(*listDirectory(drive_.openDirectory({}), 0));
        while (!stack_.empty()) {
            Level& level = stack_.back();
            const auto sub = nextSubdirectory(level);
            if (!sub) {
                stack_.pop_back();
                if (!stack_.empty()) line_.resize(stack_.back().lineLength);
                continue;
            }
            line_ += '\\';
            line_ += sub->name;
            if (auto child = enter(level, *sub)) {
                stack_.push_back(std::move(*child));
            } else {
                line_.resize(level.lineLength);
            }
        }
        return result_;
    }

private:
    // A directory on the current path, open, with the subdirectories still to be entered:
    // those of the batch at hand from `next` on.
    struct Level {
        std::unique_ptr<OpenDirectory> directory;
        std::size_t depth = 0;       // names in its path
        std::size_t lineLength = 0;  // of the directory's own line
        ListingBatch subdirectories;
        std::vector<std::uint32_t> toEnter;  // in the batch
        std::size_t next = 0;
        std::string previousName;  // the batch's last subdirectory
        bool unreadable = false;   // a read of it failed (and was noted)
    };

    // The subdirectory of `parent` named by `sub`, whose line is line_, opened and listed;
    // nothing when it cannot be read.
    std::optional<Level> enter(Level& parent, const WalkEntry& sub) {
        std::unique_ptr<OpenDirectory> directory;
        try {
            directory = parent.directory->enter(sub.name, sub.place);
        } catch (const Error& e) {
            if (!skippable(e)) throw;
            noteIncomplete(line_);
            return std::nullopt;
        }
        return listDirectory(std::move(directory), parent.depth + 1);
    }

    // Lists the entries of the directory whose line is line_ and returns it with its first
    // subdirectories to enter; nothing when it cannot be read (the root's failure is thrown).
    std::optional<Level> listDirectory(std::unique_ptr<OpenDirectory> directory, std::size_t depth) {
        Level level{std::move(directory), depth, line_.size(), ListingBatch(subdirectoriesBatch(memory_, depth), memory_.partsDirectory),
                    {}, 0, {}, false};
        bool namesTooLong = false;
        const EntryFilter listed = [&](const WalkEntry& e) {
            if (hidden(e.name)) return false;
            if (fits(e.name)) return true;
            namesTooLong = true;
            return false;
        };
        lines_.restart();
        lines_.keepAside(subdirectoryFilter());
        markDirectoryStart();
        std::size_t batches = 0;
        while (readBatch(level, lines_, listed, depth == 0 && batches == 0, this)) {
            ++batches;
            handOut(lines_, lines_.size());
        }
        if (level.unreadable) {
            if (batches == 0) return std::nullopt;
            return level;  // listed in part, entered nowhere
        }
        if (namesTooLong) noteIncomplete(line_);

        // A directory read at once gives its subdirectories without being read again.
        if (lines_.keptAside()) {
            level.subdirectories.takeAside(lines_);
            nextSubdirectoryBatch(level);
        } else if (batches <= 1) {
            level.subdirectories.takeFrom(lines_, subdirectoryFilter());
            chooseToEnter(level);
        } else {
            nextSubdirectoryBatch(level);
        }
        return level;
    }

    // Only the subdirectories are kept while going down.
    EntryFilter subdirectoryFilter() const {
        return [this](const WalkEntry& e) { return e.directory && !e.symlink && !hidden(e.name) && fits(e.name); };
    }

    // The next subdirectory of `level` to enter, reading the next batch of them when needed.
    std::optional<WalkEntry> nextSubdirectory(Level& level) {
        while (level.next == level.toEnter.size())
            if (level.unreadable || level.subdirectories.last() || !nextSubdirectoryBatch(level)) return std::nullopt;
        return level.subdirectories[level.toEnter[level.next++]];
    }

    bool nextSubdirectoryBatch(Level& level) {
        if (!readBatch(level, level.subdirectories, subdirectoryFilter(), false)) return false;
        chooseToEnter(level);
        return true;
    }

    // Which subdirectories of the batch at hand are entered. A name given twice in one
    // directory (only a damaged CD has that) names the first.
    void chooseToEnter(Level& level) {
        level.toEnter.clear();
        level.next = 0;
        const bool mayGoDeeper = level.depth + 2 <= treeListingDepth;
        const ListingBatch& batch = level.subdirectories;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const WalkEntry e = batch[i];
            const bool again = (i == 0 ? std::string_view(level.previousName) : batch[i - 1].name) == e.name;
            if (again) continue;
            if (!mayGoDeeper) {
                noteIncomplete(line_ + '\\' + std::string(e.name));
                continue;
            }
            if (e.node != 0 && !entered_.insert(e.node)) continue;  // listed, entered elsewhere
            level.toEnter.push_back(static_cast<std::uint32_t>(i));
        }
        if (batch.size() > 0) level.previousName = batch[batch.size() - 1].name;
    }

    // The next batch of the directory of `level`, whose line is line_; false at its end, and
    // when it cannot be read (noted, or thrown when `mustRead`).
    bool readBatch(Level& level, ListingBatch& batch, const EntryFilter& take, bool mustRead,
                   EarlyEntries* early = nullptr) {
        try {
            return batch.next(*level.directory, take, early);
        } catch (const Error& e) {
            if (mustRead || !skippable(e)) throw;
            noteIncomplete(line_);
            level.unreadable = true;
            return false;
        }
    }

    bool fits(std::string_view name) const { return line_.size() + 1 + name.size() <= treeListingLine; }

    void noteIncomplete(const std::string& line) {
        if (result_.unreadableFolders++ == 0) result_.firstUnreadable = line;
    }

    // Writes the lines of the first `count` entries of `batch`, in the directory whose line
    // is line_.
    void handOut(const ListingBatch& batch, std::size_t count) override {
        const std::size_t lineLength = line_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const WalkEntry entry = batch[i];
            line_ += '\\';
            line_ += entry.name;
            emit(entry);
            line_.resize(lineLength);
        }
    }

    // Where the lines of the directory being listed begin, to go back to when the lines
    // written early are taken back.
    void markDirectoryStart() {
        directoryStart_ = {written_, result_.lines};
        if (listed_) listed_->mark();
    }

    void takeBack() override {
        out_.truncate(directoryStart_.bytes);
        written_ = directoryStart_.bytes;
        result_.lines = directoryStart_.lines;
        if (listed_) listed_->backToMark();
    }

    // Writes line_ as the line of `entry`; the writer gathers the lines into large writes.
    void emit(const WalkEntry& entry) {
        if (listed_) listed_->add(entry);
        line_ += "\r\n";
        out_.write(line_.data(), line_.size());
        written_ += line_.size();
        line_.resize(line_.size() - 2);
        ++result_.lines;
    }

    const Drive& drive_;
    Writer& out_;
    ListedEntrySink* listed_;
    const TreeListingMemory memory_;
    std::uint64_t written_ = 0;  // bytes of the listing
    struct {
        std::uint64_t bytes = 0, lines = 0;
    } directoryStart_;
    std::string line_;  // the line of the directory being listed, "E:\\GAMES"
    ListingBatch lines_;  // of the directory being listed
    std::vector<Level> stack_;
    NodeSet entered_;
    TreeListingResult result_;
};

}  // namespace

TreeListingResult writeTreeListing(const Drive& drive, char letter, const fs::path& listingFile,
                                   const TreeListingMemory& memory) {
    auto out = createHostFile(listingFile, utf8ToCp437(listingFile.filename().string()));
    const auto result = listTree(drive, letter, *out, nullptr, memory);
    out->commit();
    return result;
}

TreeListingResult listTree(const Drive& drive, char letter, Writer& out, ListedEntrySink* listed,
                           const TreeListingMemory& memory) {
    return TreeLister(drive, upcase(letter), out, listed, memory).run();
}

char listingLineDrive(std::string_view line) {
    if (line.size() < 3 || line[1] != ':' || line[2] != '\\') return 0;
    const char letter = upcase(line[0]);
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

char listingDrive(const fs::path& listingFile, const std::string& name) {
    auto listing = openHostFileNoLink(listingFile, name);
    LineReader lines(*listing);
    std::string first;
    return lines.next(first) ? listingLineDrive(first) : 0;
}

}  // namespace dos
