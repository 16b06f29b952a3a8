#include "disc/iso_directory.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "pc/code_page.h"

namespace disc {

namespace {

// Offsets in a directory record (both-endian numbers are read in their little-endian half).
constexpr std::size_t extendedAttributeAt = 1;
constexpr std::size_t extentAt = 2;
constexpr std::size_t sizeAt = 10;
constexpr std::size_t recordedAt = 18;
constexpr std::size_t flagsAt = 25;
constexpr std::size_t unitSizeAt = 26;
constexpr std::size_t gapAt = 27;
constexpr std::size_t nameLengthAt = 32;
constexpr std::size_t nameAt = 33;
constexpr std::size_t shortestRecord = 34;  // one name byte

constexpr unsigned char directoryFlag = 0x02;
constexpr unsigned char associatedFlag = 0x04;  // a resource fork, not a file of its own
constexpr unsigned char multiExtentFlag = 0x80;

constexpr std::uint32_t fileTypeMask = 0170000;
constexpr std::uint32_t symlinkType = 0120000;

constexpr std::uint32_t blocksPerRead = 16;
constexpr std::uint64_t averageRecord = 64;      // a guess for reserving the entries
constexpr std::uint64_t maximumReserve = 4096;
// What one record's Rock Ridge fields may gather: a name is at most 255 bytes, as on every
// file system that has them, and a chain of continuation areas ends after a few hops and a
// few blocks however its areas point at each other (one may point back at itself).
constexpr std::size_t longestRockRidgeName = 255;
constexpr int maximumContinuations = 8;
constexpr std::uint32_t maximumContinuationBlocks = 4;
constexpr std::uint64_t maximumContinuationBytes = 16 * 1024;

std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint64_t blocksOf(std::uint64_t bytes) { return (bytes + isoBlockSize - 1) / isoBlockSize; }

bool isSelfOrParent(const unsigned char* record) {
    return record[nameLengthAt] == 1 && (record[nameAt] == 0 || record[nameAt] == 1);
}

// Where the system use area of a record starts: after the name and its padding byte.
std::size_t systemUseAt(const unsigned char* record) {
    std::size_t nameLength = record[nameLengthAt];
    return nameAt + nameLength + (nameLength % 2 == 0 ? 1 : 0);
}

// "FILE.TXT;1" -> "FILE.TXT", "README.;1" -> "README".
std::string withoutVersion(std::string name) {
    auto semicolon = name.rfind(';');
    if (semicolon != std::string::npos &&
        std::all_of(name.begin() + semicolon + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        name.erase(semicolon);
    if (name.size() > 1 && name.back() == '.') name.pop_back();
    return name;
}

// Joliet names are UCS-2 big-endian; some writers store UTF-16 surrogate pairs.
std::string jolietToUtf8(const unsigned char* name, std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        char32_t c = char32_t(name[i]) << 8 | name[i + 1];
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < length) {
            char32_t low = char32_t(name[i + 2]) << 8 | name[i + 3];
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        pc::appendUtf8(out, c);
    }
    return out;
}

// A file of 4 GiB or more is recorded as several records of one name, each but the last
// marked as continued; they make one entry, readable when its parts follow each other.
void joinExtent(IsoEntry& file, const IsoEntry& part) {
    const bool adjoins = file.extent.size % isoBlockSize == 0 &&
                         file.extent.block + file.extent.size / isoBlockSize == part.extent.block;
    file.readable = file.readable && part.readable && adjoins;
    file.extent.size += part.extent.size;
}

// Filled in place: a directory record's time is read for each of a directory's entries.
void readShortTime(const unsigned char* b, IsoTime& time) {
    if (b[0] == 0 && b[1] == 0 && b[2] == 0) {
        time = {};
        return;
    }
    time.year = static_cast<std::uint16_t>(1900 + b[0]);
    time.month = b[1];
    time.day = b[2];
    time.hour = b[3];
    time.minute = b[4];
    time.second = b[5];
    time.quarterHours = static_cast<std::int8_t>(b[6]);
}

void readLongTime(const unsigned char* b, IsoTime& time) {
    int fields[7] = {};
    const int widths[7] = {4, 2, 2, 2, 2, 2, 2};  // the last two digits, hundredths, are not kept
    time = {};
    for (int f = 0, at = 0; f < 7; at += widths[f++])
        for (int i = 0; i < widths[f]; ++i) {
            if (b[at + i] < '0' || b[at + i] > '9') return;
            fields[f] = fields[f] * 10 + (b[at + i] - '0');
        }
    if (fields[0] == 0) return;
    time.year = static_cast<std::uint16_t>(fields[0]);
    time.month = static_cast<std::uint8_t>(fields[1]);
    time.day = static_cast<std::uint8_t>(fields[2]);
    time.hour = static_cast<std::uint8_t>(fields[3]);
    time.minute = static_cast<std::uint8_t>(fields[4]);
    time.second = static_cast<std::uint8_t>(fields[5]);
    time.quarterHours = static_cast<std::int8_t>(b[16]);
}

// Rock Ridge's "TF": a flags byte, then the times it announces in a fixed order (creation,
// modification, access, ...), each in the short or, with the top flag, the long form. Only
// the modification time is taken.
void readTimeField(const unsigned char* field, std::size_t length, IsoTime& modified) {
    constexpr unsigned char creation = 0x01, modification = 0x02, longForm = 0x80;
    const unsigned char flags = field[4];
    if (!(flags & modification)) return;
    const std::size_t size = flags & longForm ? 17 : 7;
    const std::size_t at = 5 + (flags & creation ? size : 0);
    if (at + size > length) return;
    if (flags & longForm) {
        readLongTime(field + at, modified);
    } else {
        readShortTime(field + at, modified);
    }
}

}  // namespace

IsoTime isoShortTime(const unsigned char* b) {
    IsoTime time;
    readShortTime(b, time);
    return time;
}

IsoTime isoLongTime(const unsigned char* b) {
    IsoTime time;
    readLongTime(b, time);
    return time;
}

// What the Rock Ridge fields of one record say; made once for a directory and cleared for
// each record, so that the name's storage is made once.
struct IsoDirectoryReader::RockRidge {
    void clear() {
        name.clear();
        modified = {};
        hasName = nameTooLong = symlink = relocated = false;
        continuationBytes = 0;
        childLink.reset();
    }
    std::string name;
    IsoTime modified;
    bool hasName = false;
    bool nameTooLong = false;  // then the plain ISO 9660 name stands
    std::uint64_t continuationBytes = 0;  // read so far for this record
    bool symlink = false;
    bool relocated = false;  // the real place of a directory moved below rr_moved: not listed here
    std::optional<std::uint32_t> childLink;  // a moved directory shown in its original place
};

IsoDirectoryReader::IsoDirectoryReader(IsoBlockSource source, IsoNames names, unsigned suspSkip)
    : source_(std::move(source)), names_(names), suspSkip_(suspSkip) {}

std::optional<std::vector<IsoEntry>> IsoDirectoryReader::read(const IsoExtent& dir) const {
    std::vector<IsoEntry> entries;
    entries.reserve(std::min<std::uint64_t>(dir.size / averageRecord, maximumReserve));
    if (!forEach(dir, [&](IsoEntry& entry) { entries.push_back(std::move(entry)); })) return std::nullopt;
    return entries;
}

bool IsoDirectoryReader::forEach(const IsoExtent& dir, const std::function<void(IsoEntry&)>& each) const {
    return forEachFrom(dir, 0, [&](IsoEntry& entry, std::uint64_t) {
        each(entry);
        return true;
    });
}

bool IsoDirectoryReader::forEachFrom(const IsoExtent& dir, std::uint64_t from,
                                     const std::function<bool(IsoEntry&, std::uint64_t block)>& each) const {
    const std::uint64_t blocks = blocksOf(dir.size);
    // The block before tells whether the first records of `from` continue a file from there.
    const std::uint64_t start = from > 0 ? from - 1 : 0;
    if (start >= blocks) return true;
    std::unique_ptr<char[]> buffer(new char[std::min<std::uint64_t>(blocks - start, blocksPerRead) * isoBlockSize]);
    // The record at hand and the entry before it, held back while a further extent of its
    // file may follow: the two slots trade places, so that their names' storage is made once.
    IsoEntry slots[2];
    std::size_t lastSlot = 1;
    bool haveLast = false;
    std::uint64_t lastBlock = 0;
    bool continuesLast = false;    // the previous record announced a further extent of its file
    RockRidge rockRidge;
    const auto handOver = [&]() { return lastBlock < from || each(slots[lastSlot], lastBlock); };

    for (std::uint64_t done = start; done < blocks;) {
        const auto count = std::uint32_t(std::min<std::uint64_t>(blocks - done, blocksPerRead));
        if (dir.block + done + count > UINT32_MAX + std::uint64_t(1)) return false;
        if (!source_(std::uint32_t(dir.block + done), count, buffer.get())) return false;

        for (std::uint32_t b = 0; b < count; ++b) {
            const auto* block = reinterpret_cast<const unsigned char*>(buffer.get()) + b * isoBlockSize;
            // A zero length pads the rest of a block; a record never crosses into the next one.
            for (std::size_t at = 0; at + shortestRecord <= isoBlockSize && block[at] != 0;) {
                const std::size_t length = block[at];
                if (length < shortestRecord || at + length > isoBlockSize) break;
                bool multiExtent = false;
                IsoEntry& entry = slots[1 - lastSlot];
                if (readEntry(block + at, length, entry, multiExtent, rockRidge)) {
                    if (continuesLast && haveLast && slots[lastSlot].name == entry.name) {
                        joinExtent(slots[lastSlot], entry);
                    } else {
                        if (haveLast && !handOver()) return true;
                        lastSlot = 1 - lastSlot;
                        haveLast = true;
                        lastBlock = done + b;
                    }
                    continuesLast = multiExtent;
                }
                at += length;
            }
        }
        done += count;
    }
    if (haveLast) handOver();
    return true;
}

bool IsoDirectoryReader::readEntry(const unsigned char* record, std::size_t length, IsoEntry& entry,
                                   bool& multiExtent, RockRidge& rr) const {
    const std::size_t nameLength = record[nameLengthAt];
    if (nameAt + nameLength > length || nameLength == 0 || isSelfOrParent(record)) return false;
    const unsigned char flags = record[flagsAt];
    if (flags & associatedFlag) return false;

    multiExtent = (flags & multiExtentFlag) != 0;
    entry.directory = (flags & directoryFlag) != 0;
    entry.symlink = false;
    entry.extent.block = le32(record + extentAt) + record[extendedAttributeAt];
    entry.extent.size = le32(record + sizeAt);
    entry.readable = record[unitSizeAt] == 0 && record[gapAt] == 0;

    const auto* name = record + nameAt;
    if (names_ == IsoNames::joliet) {
        readShortTime(record + recordedAt, entry.recorded);
        entry.name = withoutVersion(jolietToUtf8(name, nameLength));
        return true;
    }
    rr.clear();
    if (names_ == IsoNames::rockRidge) {
        const std::size_t area = systemUseAt(record) + suspSkip_;
        if (area < length) readSystemUse(record + area, length - area, rr, 0);
        if (rr.relocated) return false;
    }
    // Rock Ridge's time stands where the volume has one; the record's own time otherwise.
    if (rr.modified.known()) {
        entry.recorded = rr.modified;
    } else {
        readShortTime(record + recordedAt, entry.recorded);
    }
    if (rr.hasName && !rr.nameTooLong) {
        entry.name.assign(rr.name);
    } else {
        entry.name = withoutVersion(std::string(reinterpret_cast<const char*>(name), nameLength));
    }
    if (rr.childLink) {
        auto size = directorySizeAt(*rr.childLink);
        if (!size) return false;
        entry.directory = true;
        entry.extent = {*rr.childLink, *size};
    }
    if (rr.symlink) {
        entry.symlink = true;
        entry.directory = false;
        entry.extent.size = 0;
    }
    const std::string_view shown = entry.name;
    return !shown.empty() && shown != "." && shown != "..";
}

void IsoDirectoryReader::readSystemUse(const unsigned char* area, std::size_t length, RockRidge& rr, int hops) const {
    const unsigned char* continuation = nullptr;
    // Mode 2 discs put a 14-byte XA record in front of the fields.
    if (length >= 14 && area[6] == 'X' && area[7] == 'A') {
        area += 14;
        length -= 14;
    }
    while (length >= 4) {
        const std::size_t fieldLength = area[2];
        if (fieldLength < 4 || fieldLength > length) break;
        const char a = char(area[0]), b = char(area[1]);
        if (a == 'N' && b == 'M' && fieldLength >= 5) {
            if ((area[4] & 0x06) == 0 && !rr.nameTooLong) {  // not the "." or ".." alternative name
                rr.nameTooLong = rr.name.size() + (fieldLength - 5) > longestRockRidgeName;
                if (!rr.nameTooLong) rr.name.append(reinterpret_cast<const char*>(area + 5), fieldLength - 5);
                rr.hasName = true;
            }
        } else if (a == 'P' && b == 'X' && fieldLength >= 8) {
            if ((le32(area + 4) & fileTypeMask) == symlinkType) rr.symlink = true;
        } else if (a == 'S' && b == 'L') {
            rr.symlink = true;
        } else if (a == 'T' && b == 'F' && fieldLength >= 5) {
            readTimeField(area, fieldLength, rr.modified);
        } else if (a == 'C' && b == 'L' && fieldLength >= 8) {
            rr.childLink = le32(area + 4);
        } else if (a == 'R' && b == 'E') {
            rr.relocated = true;
        } else if (a == 'C' && b == 'E' && fieldLength >= 28) {
            continuation = area;
        } else if (a == 'S' && b == 'T') {
            break;
        }
        area += fieldLength;
        length -= fieldLength;
    }
    if (continuation && hops < maximumContinuations) readContinuation(continuation, rr, hops + 1);
}

void IsoDirectoryReader::readContinuation(const unsigned char* ce, RockRidge& rr, int hops) const {
    const std::uint32_t block = le32(ce + 4);
    const std::uint64_t offset = le32(ce + 12);
    const std::uint64_t length = le32(ce + 20);
    const std::uint64_t blocks = blocksOf(offset + length);
    if (length == 0 || blocks > maximumContinuationBlocks || block + blocks > UINT32_MAX + std::uint64_t(1)) return;
    rr.continuationBytes += length;
    if (rr.continuationBytes > maximumContinuationBytes) return;
    std::vector<char> buffer(blocks * isoBlockSize);
    if (!source_(block, std::uint32_t(blocks), buffer.data())) return;
    readSystemUse(reinterpret_cast<const unsigned char*>(buffer.data()) + offset, length, rr, hops);
}

// A moved directory's size stands in its own "." record.
std::optional<std::uint64_t> IsoDirectoryReader::directorySizeAt(std::uint32_t block) const {
    char buffer[isoBlockSize];
    if (!source_(block, 1, buffer)) return std::nullopt;
    auto extent = isoRecordExtent(reinterpret_cast<const unsigned char*>(buffer), isoBlockSize);
    if (!extent) return std::nullopt;
    return extent->size;
}

std::optional<unsigned> isoRockRidgeSkip(const IsoBlockSource& source, const IsoExtent& root) {
    unsigned char block[isoBlockSize];
    if (!source(root.block, 1, reinterpret_cast<char*>(block))) return std::nullopt;
    const std::size_t length = block[0];
    if (length < shortestRecord || !isSelfOrParent(block)) return std::nullopt;
    const std::size_t at = systemUseAt(block);
    if (at + 7 > length) return std::nullopt;
    const unsigned char* sp = block + at;
    if (sp[0] != 'S' || sp[1] != 'P' || sp[2] < 7 || sp[4] != 0xBE || sp[5] != 0xEF) return std::nullopt;
    return sp[6];
}

std::optional<IsoExtent> isoRecordExtent(const unsigned char* record, std::size_t length) {
    if (length < shortestRecord || record[0] < shortestRecord || record[0] > length) return std::nullopt;
    if ((record[flagsAt] & directoryFlag) == 0) return std::nullopt;
    return IsoExtent{le32(record + extentAt) + record[extendedAttributeAt], le32(record + sizeAt)};
}

}  // namespace disc
