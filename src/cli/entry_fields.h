#pragma once
// How the command line shows an entry's size and date: as JSON fields, in TAB-separated
// lines (ISO 8601), and in the German form of DOS's dir ("12.345", "01.05.2024  12:34").
// Where the archive has no size or date, JSON gives null and the other forms leave the
// field empty.

#include <cstdint>
#include <optional>
#include <string>

#include "dos/entry_date.h"

namespace cli {

// ,"size":12345,"date":"2024-05-01T12:34:56+02:00" (null for what is unknown).
void appendJsonSizeAndDate(std::string& out, std::optional<std::uint64_t> size, const dos::EntryDate& date);
// "12.345"
std::string germanNumber(std::uint64_t n);
// "01.05.2024  12:34"; blanks of the same width for an unknown date.
std::string germanDate(const dos::EntryDate& date);

}  // namespace cli
