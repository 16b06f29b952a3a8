#pragma once
// What an archive keeps of each entry beside its listing: one line for each listing line,
// in the same order, CR LF:
//
//   SIZE DATE     a file: its size in bytes, a blank, its date
//   <DIR> DATE    a folder
//   <LNK> DATE    a symbolic link, listed and never followed
//
// DATE is ISO 8601 with the offset from UTC the drive recorded ("2024-05-01T12:34:56+02:00"),
// "=" for the same date as the line before (the files of a disc were mostly written at a
// few moments, so most lines are a few bytes), or "-" where the drive gives none. The
// listing stays as it always was; a reader follows this file line by line beside it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dos/drive.h"
#include "dos/entry_date.h"
#include "dos/io.h"
#include "dos/tree_listing.h"

namespace frame {

enum class EntryKind { File, Folder, Link };

struct EntryDetails {
    EntryKind kind = EntryKind::File;
    std::uint64_t size = 0;  // 0 for a folder or a link
    dos::EntryDate date;
    bool operator==(const EntryDetails&) const = default;
};

// Nothing for a line no writer of this program wrote. `previous` is the date of the line
// before (unknown for the first).
std::optional<EntryDetails> parseEntryRecordLine(std::string_view line, const dos::EntryDate& previous);

// Writes the record of a listing while the listing is written, one line per entry, into
// `out`, a new file which the caller commits after finish(). The lines are gathered here and handed
// on in blocks: a whole disc has one for each of its entries.
class EntryRecordWriter : public dos::ListedEntrySink {
public:
    explicit EntryRecordWriter(dos::Writer& out) : out_(out) {}
    void add(const dos::WalkEntry& entry) override;  // throws dos::Error
    void mark() override;
    void backToMark() override;  // throws dos::Error
    void finish();               // hands on the lines held back; throws dos::Error

private:
    static constexpr std::size_t kLongestLine = 64;
    void handOn();
    dos::Writer& out_;
    dos::EntryDate lastDate_;  // of the line before
    char pending_[64 * 1024];
    std::size_t used_ = 0;
    std::uint64_t handedOn_ = 0;  // bytes given to out_
    struct {
        std::uint64_t bytes = 0;
        dos::EntryDate lastDate;
    } mark_;
};

}  // namespace frame
