#pragma once
// The directory records of an ISO 9660 volume, read straight from its blocks: one
// directory at a time, with the names the volume offers best (Rock Ridge, Joliet or the
// plain ISO 9660 names without ";1" and a lone trailing dot). A damaged record is skipped,
// never trusted: every length is checked against the block it stands in.

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "disc/data_blocks.h"

namespace disc {

inline constexpr std::uint32_t isoBlockSize = dataBlockSize;

enum class IsoNames { rockRidge, joliet, plain };

struct IsoExtent {
    std::uint32_t block = 0;
    std::uint64_t size = 0;
};

// When a file was recorded: the wall-clock time of the writer's clock and its offset from
// UTC, as a directory record or a Rock Ridge time field gives them. Kept in eight bytes as
// recorded and compared whole: a directory's entries carry one each, and mostly the same.
struct IsoTime {
    std::uint16_t year = 0;  // 0: the record gives none
    std::uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int8_t quarterHours = 0;  // the offset from UTC, east positive
    bool known() const { return year != 0; }
    int utcOffsetMinutes() const { return quarterHours * 15; }
    bool operator==(const IsoTime& other) const {
        std::uint64_t a, b;
        std::memcpy(&a, this, sizeof a);
        std::memcpy(&b, &other, sizeof b);
        return a == b;
    }
};
static_assert(sizeof(IsoTime) == 8);

struct IsoEntry {
    std::string name;        // UTF-8 (Rock Ridge names as recorded)
    bool directory = false;
    bool symlink = false;
    bool readable = true;    // false: interleaved or scattered data this drive cannot read
    IsoExtent extent;
    IsoTime recorded;        // Rock Ridge's modification time where the volume has one
};

// Fills `buffer` with `count` blocks from `block`; false when the image cannot give them.
using IsoBlockSource = std::function<bool(std::uint32_t block, std::uint32_t count, char* buffer)>;

class IsoDirectoryReader {
public:
    IsoDirectoryReader(IsoBlockSource source, IsoNames names, unsigned suspSkip = 0);

    // The entries of the directory at `dir`, "." and ".." left out, in recorded order.
    // Null when a block of it cannot be read.
    std::optional<std::vector<IsoEntry>> read(const IsoExtent& dir) const;
    // The same entries handed to `each` one at a time, so that a wide directory is never
    // held; false when a block of it cannot be read (after the entries before it).
    bool forEach(const IsoExtent& dir, const std::function<void(IsoEntry&)>& each) const;
    // The entries whose first record lies in block `from` of the directory or a later one
    // (blocks counted from the directory's first), each with that block, handed to `each`
    // until it returns false; false when a block cannot be read. Parts of a file of several
    // records that began before `from` are not taken for files of their own.
    bool forEachFrom(const IsoExtent& dir, std::uint64_t from,
                     const std::function<bool(IsoEntry&, std::uint64_t block)>& each) const;

private:
    struct RockRidge;
    bool readEntry(const unsigned char* record, std::size_t length, IsoEntry& entry, bool& multiExtent,
                   RockRidge& rr) const;
    void readSystemUse(const unsigned char* area, std::size_t length, RockRidge& rr, int hops) const;
    void readContinuation(const unsigned char* ce, RockRidge& rr, int hops) const;
    std::optional<std::uint64_t> directorySizeAt(std::uint32_t block) const;

    IsoBlockSource source_;
    IsoNames names_;
    unsigned suspSkip_;
};

// The Rock Ridge marker of a volume: the "SP" field in the system use area of the root's
// "." record. Returns the number of bytes to skip in every other system use area.
std::optional<unsigned> isoRockRidgeSkip(const IsoBlockSource& source, const IsoExtent& root);

// A time in the 7-byte form of directory records (years since 1900, month, day, hour,
// minute, second, offset in quarter hours) or the 17-byte form of volume descriptors and
// Rock Ridge's long times (digits, then the offset).
IsoTime isoShortTime(const unsigned char* bytes);
IsoTime isoLongTime(const unsigned char* bytes);

// The directory extent described by a directory record (a volume descriptor's root record).
std::optional<IsoExtent> isoRecordExtent(const unsigned char* record, std::size_t length);

}  // namespace disc
