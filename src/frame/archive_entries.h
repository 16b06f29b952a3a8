#pragma once
// An archive's entries as the command line reads them without the disc: each line of the
// listing with the size and date its entry record gives, read side by side in one pass
// and in bounded memory, however large the listing. An archive made before entry records
// were kept, or whose record ends early, gives its entries without details.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dos/io.h"
#include "frame/entry_record.h"

namespace frame {

struct ListedEntry {
    std::string path;                     // the listing line, "E:\GAMES\DOOM.ZIP" (code page 437)
    std::optional<EntryDetails> details;  // nothing where the archive has none
};

// Lines of a text file read in large blocks, each with the offset it starts at, so that a
// reader can come back to a line it has passed. CR LF, a lone LF or CR end a line; 0x1A
// ends the text; a line longer than kLongestLine comes back cut.
class OffsetLines {
public:
    static constexpr std::size_t kLongestLine = 16 * 1024;
    explicit OffsetLines(std::unique_ptr<dos::Reader> reader);
    bool next(std::string& line);  // false at the end; throws dos::Error
    std::uint64_t offset() const { return offset_; }  // of the next line
    void seek(std::uint64_t offset);                 // throws dos::Error

private:
    bool fill();
    std::unique_ptr<dos::Reader> reader_;
    std::string buffer_;
    std::size_t at_ = 0;
    std::uint64_t offset_ = 0;
    bool ended_ = false;
};

// The entry's own name in a listing line: "DOOM.ZIP" of "E:\\GAMES\\DOOM.ZIP".
std::string_view entryNameOf(std::string_view path);

class ArchiveEntries {
public:
    // The listing and entry record of the archive `name` in the program directory `dir`.
    // Throws dos::Error when the listing cannot be read.
    ArchiveEntries(const std::filesystem::path& dir, std::string_view name);

    bool next(ListedEntry& entry);  // false at the end; throws dos::Error
    bool hasDetails() const { return record_ != nullptr; }

    // Where the next entry stands, to come back to it.
    struct Position {
        std::uint64_t listing = 0, record = 0;
        dos::EntryDate date;  // of the record line before, which the next may repeat
    };
    Position position() const;
    void seek(const Position& position);

private:
    std::unique_ptr<OffsetLines> listing_, record_;
    std::string recordLine_;
    dos::EntryDate previousDate_;
};

}  // namespace frame
