#include "cli/folder_listing.h"

#include <unistd.h>

#include <optional>
#include <string>

#include "cli/archive_named.h"
#include "cli/cli.h"
#include "cli/entry_fields.h"
#include "cli/hit_writer.h"
#include "cli/json_output.h"
#include "cli/messages.h"
#include "cli/printable.h"
#include "dos/cp437.h"
#include "dos/tree_listing.h"
#include "frame/archive_entries.h"
#include "frame/program_files.h"

namespace cli {

namespace {

using frame::ArchiveEntries;
using frame::EntryKind;
using frame::ListedEntry;
using Position = ArchiveEntries::Position;

enum class FolderForm { Tab, Json, Dir };

std::string_view parentOf(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The folder asked for as its listing line would spell it: "E:\GAMES", the root "E:". "/"
// and "\" both separate; the drive letter may be left out.
std::string folderLine(char letter, const std::string& utf8) {
    if (dos::hasUnmappable(utf8)) throw WrongCall("den Ordner " + inQuotes(utf8) + " kann es auf keiner Disc geben.");
    std::string path = dos::utf8ToCp437(utf8);
    for (char& ch : path)
        if (ch == '/') ch = '\\';
    if (path.size() >= 2 && path[1] == ':') {
        if (dos::upcase(path[0]) != letter) throw WrongCall("die Disc liegt in Laufwerk " + std::string{letter, ':'} + ", nicht " + inQuotes(utf8) + ".");
        path.erase(0, 2);
    }
    while (!path.empty() && path.front() == '\\') path.erase(0, 1);
    while (!path.empty() && path.back() == '\\') path.pop_back();
    return std::string{letter, ':'} + (path.empty() ? "" : "\\" + path);
}

// An archive's entries with one entry looked at ahead: the files below each folder of a
// block, summed while the block is listed.
class FolderSums {
public:
    FolderSums(ArchiveEntries& entries, const Position& from) : entries_(entries) { entries_.seek(from); }

    struct Below {
        bool any = false;         // the listing holds entries below it: a folder
        std::uint64_t bytes = 0;  // the sizes of the files among them
    };
    // What the listing holds below the entry `line`; the entries of a block are asked in
    // their order, as the contents of its folders follow each other in that order.
    Below below(std::string_view line) {
        const std::string prefix = std::string(line) + '\\';
        Below found;
        while (peek() && startsWith(ahead_.path, prefix)) {
            found.any = true;
            if (ahead_.details && ahead_.details->kind == EntryKind::File) found.bytes += ahead_.details->size;
            taken_ = true;
        }
        return found;
    }

private:
    bool peek() {
        if (taken_) {
            has_ = entries_.next(ahead_);
            taken_ = false;
        }
        return has_;
    }

    ArchiveEntries& entries_;
    ListedEntry ahead_;
    bool has_ = false, taken_ = true;
};

class FolderLister {
public:
    FolderLister(const NamedArchive& archive, FolderForm form)
        : archive_(archive), form_(form), entries_(archive.box.dir, archive.name), ahead_(archive.box.dir, archive.name),
          out_(STDOUT_FILENO) {
        appendPrintable(label_, archiveLabel(archive.box, archive.name));
    }

    // Lists the folder `wanted` (a listing line, any case); false when the archive has no
    // such folder.
    bool list(const std::string& wanted, bool recursive) {
        const auto block = findBlock(wanted);
        if (!block) return folderFound_;
        shownBase_ = block->parent;
        Position at = listBlock(block->parent, block->start);
        while (recursive) {
            entries_.seek(at);
            ListedEntry next;
            if (!entries_.next(next) || !startsWith(next.path, shownBase_ + '\\')) break;
            at = listBlock(std::string(parentOf(next.path)), at);
        }
        out_.flush();
        return true;
    }

private:
    struct Block {
        std::string parent;  // as the listing spells it
        Position start;
    };

    // Where the entries of the folder start. Notes whether the folder itself is listed.
    std::optional<Block> findBlock(const std::string& wanted) {
        const std::string upcased = dos::upcase(wanted);
        folderFound_ = parentOf(wanted).empty();  // the root
        ListedEntry entry;
        for (Position before = entries_.position(); entries_.next(entry); before = entries_.position()) {
            if (dos::upcase(entry.path) == upcased && (!entry.details || entry.details->kind == EntryKind::Folder))
                folderFound_ = true;
            const std::string_view parent = parentOf(entry.path);
            if (parent.size() == upcased.size() && dos::upcase(parent) == upcased) return Block{std::string(parent), before};
        }
        return std::nullopt;
    }

    // The block of entries of `parent` that starts at `start`: its folders, then the rest.
    // Returns where the block ends.
    Position listBlock(const std::string& parent, const Position& start) {
        entries_.seek(start);
        ListedEntry entry;
        Position end = start;
        while (entries_.next(entry) && parentOf(entry.path) == parent) end = entries_.position();
        if (form_ == FolderForm::Dir) text_ += " Verzeichnis von " + printableText(parent.size() == 2 ? parent + "\\" : parent) + "\n\n";
        sums_ = Sums{};
        for (const bool folders : {true, false}) {
            FolderSums sums(ahead_, end);
            entries_.seek(start);
            while (entries_.position().listing != end.listing && entries_.next(entry)) {
                const FolderSums::Below below = sums.below(entry.path);
                // Without an entry record a folder is told by what the listing holds below it.
                const bool folder = entry.details ? entry.details->kind == EntryKind::Folder : below.any;
                if (folder != folders) continue;
                std::optional<std::uint64_t> size;
                if (folder && entries_.hasDetails()) size = below.bytes;
                if (!folder && entry.details) size = entry.details->size;
                show(entry, folder, size);
            }
        }
        if (form_ == FolderForm::Dir) dirFooter();
        out_.lines(text_, 0);
        text_.clear();
        return end;
    }

    void show(const ListedEntry& entry, bool folder, std::optional<std::uint64_t> size) {
        const std::string name = entry.path.substr(shownBase_.size() + 1);
        const dos::EntryDate date = entry.details ? entry.details->date : dos::EntryDate{};
        const bool link = entry.details && entry.details->kind == EntryKind::Link;
        switch (form_) {
            case FolderForm::Tab:
                appendPrintable(text_, name);
                if (folder) text_ += '\\';
                text_ += '\t';
                if (size) text_ += std::to_string(*size);
                text_ += '\t';
                text_ += dos::iso8601(date);
                text_ += '\n';
                break;
            case FolderForm::Json:
                text_ += "{\"archive\":";
                appendJsonString(text_, label_);
                if (!archive_.box.label.empty()) {
                    text_ += ",\"box\":";
                    appendJsonString(text_, archive_.box.label);
                }
                text_ += ",\"path\":";
                appendJsonString(text_, printableText(entry.path));
                text_ += ",\"name\":";
                appendJsonString(text_, printableText(name));
                text_ += folder ? ",\"type\":\"folder\"" : link ? ",\"type\":\"link\"" : ",\"type\":\"file\"";
                appendJsonSizeAndDate(text_, size, date);
                text_ += "}\n";
                break;
            case FolderForm::Dir:  // under its folder's heading: the entry's own name
                text_ += germanDate(date);
                text_ += folder ? "    <DIR> " : link ? "    <LNK> " : "          ";
                text_ += padLeft(size ? germanNumber(*size) : "", 14);
                text_ += ' ';
                appendPrintable(text_, frame::entryNameOf(entry.path));
                text_ += '\n';
                break;
        }
        ++(folder ? sums_.folders : sums_.files);
        if (!folder && size) sums_.bytes += *size;
        if (!folder && !size) sums_.unsized = true;
        if (text_.size() >= 64 * 1024) {
            out_.lines(text_, 1);
            text_.clear();
        }
    }

    // A file whose size the archive does not know leaves the sum of bytes out: it is not known.
    void dirFooter() {
        text_ += padLeft(std::to_string(sums_.files), 10) + " Datei(en)";
        if (!sums_.unsized) text_ += padLeft(germanNumber(sums_.bytes), 18) + " Bytes";
        text_ += '\n';
        text_ += padLeft(std::to_string(sums_.folders), 10) + " Verzeichnis(se)\n\n";
    }

    static std::string padLeft(const std::string& text, std::size_t width) {
        return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
    }

    struct Sums {
        std::uint64_t files = 0, folders = 0, bytes = 0;
        bool unsized = false;  // a file without a size among them
    };

    const NamedArchive& archive_;
    FolderForm form_;
    ArchiveEntries entries_, ahead_;
    HitWriter out_;
    std::string label_, shownBase_, text_;
    Sums sums_;
    bool folderFound_ = false;
};

}  // namespace

int listFolder(const Call& call, const Store& store) {
    const NamedArchive archive = archiveNamed(store, call.operands[0]);
    const std::string listingName = frame::files::listing(archive.name);
    const char letter = dos::listingDrive(frame::files::listingPath(archive.box.dir, listingName), listingName);
    if (letter == 0) return kNothingFound;
    const std::string wanted = folderLine(letter, call.operands.size() > 1 ? call.operands[1] : "");
    const FolderForm form = call.json ? FolderForm::Json : ::isatty(STDOUT_FILENO) ? FolderForm::Dir : FolderForm::Tab;
    FolderLister lister(archive, form);
    if (!lister.list(wanted, call.recursive)) {
        say("kein Ordner " + inQuotes(call.operands.size() > 1 ? call.operands[1] : "\\") + " in " +
            archiveLabel(archive.box, dos::cp437ToUtf8(archive.name)) + ".");
        return kNothingFound;
    }
    return kFound;
}

}  // namespace cli
