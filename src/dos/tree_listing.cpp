#include "dos/tree_listing.h"

#include <cerrno>

#include <algorithm>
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

class TreeLister {
public:
    TreeLister(const Drive& drive, char letter, Writer& out) : drive_(drive), out_(out), line_{letter, ':'} {
        buffer_.reserve(kOutputBuffer + 4096);
    }

    TreeListingResult run() {
        DrivePath root;
        listDirectory(root, true);
        flush();
        return result_;
    }

private:
    struct Sorted {
        std::string key;  // upper-cased name
        Entry entry;
    };

    void listDirectory(DrivePath& dir, bool isRoot) {
        std::vector<Sorted> entries;
        try {
            auto listed = drive_.listNames(dir);
            entries.reserve(listed.size());
            for (auto& entry : listed) {
                if (entry.name.empty() || entry.name[0] == '.') continue;  // hidden
                entries.push_back({upcase(entry.name), std::move(entry)});
            }
        } catch (const Error& e) {
            if (isRoot || !skippable(e)) throw;
            if (result_.unreadableFolders++ == 0) result_.firstUnreadable = line_;
            return;
        }
        const auto inOrder = [](const Sorted& a, const Sorted& b) {
            return a.key != b.key ? a.key < b.key : a.entry.name < b.entry.name;
        };
        if (!std::is_sorted(entries.begin(), entries.end(), inOrder)) std::sort(entries.begin(), entries.end(), inOrder);

        const std::size_t prefix = line_.size();
        for (const auto& e : entries) {
            line_ += '\\';
            line_ += e.entry.name;
            emit();
            line_.resize(prefix);
        }
        // Only the subdirectories are kept while going down.
        std::vector<std::string> subdirectories;
        for (auto& e : entries)
            if (e.entry.directory && !e.entry.symlink) subdirectories.push_back(std::move(e.entry.name));
        entries = {};
        for (auto& name : subdirectories) {
            line_ += '\\';
            line_ += name;
            dir.push_back(std::move(name));
            listDirectory(dir, false);
            dir.pop_back();
            line_.resize(prefix);
        }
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
    std::string line_;  // the path of the directory being listed, "E:\GAMES"
    std::string buffer_;
    TreeListingResult result_;
};

}  // namespace

TreeListingResult writeTreeListing(const Drive& drive, char letter, const fs::path& listingFile) {
    auto out = createHostFile(listingFile, utf8ToCp437(listingFile.filename().string()));
    TreeListingResult result = TreeLister(drive, upcase(letter), *out).run();
    out->commit();
    return result;
}

}  // namespace dos
