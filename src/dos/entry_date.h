#pragma once
// When an entry of a drive was last written, as the drive records it: the wall-clock time
// there and then, and how far that clock stood from UTC. A CD records both in each
// directory record; a host file's time is shown in this computer's time zone.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

struct EntryDate {
    std::int64_t localSeconds = 0;     // the wall-clock time, counted as seconds from 1970-01-01 00:00
    std::int16_t utcOffsetMinutes = 0;  // east of UTC positive
    bool known = false;
    bool operator==(const EntryDate&) const = default;
};

// Copies a date field by field. Copied whole, its 11 bytes go as two overlapping pieces, and
// a read of the copy soon after waits for both to be written: a listing copies a date for
// each entry it writes.
inline void copyDate(EntryDate& to, const EntryDate& from) {
    to.localSeconds = from.localSeconds;
    to.utcOffsetMinutes = from.utcOffsetMinutes;
    to.known = from.known;
}

struct CivilTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Nothing for a date that is no date (month 13, hour 25).
std::optional<EntryDate> entryDateOf(const CivilTime& time, int utcOffsetMinutes);
// A host file's modification time in this computer's time zone.
EntryDate entryDateOfHostTime(std::time_t seconds);
CivilTime civilTimeOf(const EntryDate& date);

// "2024-05-01T12:34:56+02:00"; empty for an unknown date.
std::string iso8601(const EntryDate& date);
// The same text of a known date put at `out` (25 bytes); returns the end.
char* putIso8601(char* out, const EntryDate& date);
// The form iso8601() writes; nothing for any other text.
std::optional<EntryDate> parseIso8601(std::string_view text);

}  // namespace dos
