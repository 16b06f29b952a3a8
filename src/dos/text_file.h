#pragma once
// Text files: code page 437, CR LF line ends (bare LF accepted), Ctrl-Z (0x1A) ends the text.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dos/io.h"

namespace dos {

// Ctrl-Z: where a DOS text ends, whatever follows it in the file.
inline constexpr char kEndOfText = 0x1A;

// Item read of the first line of `content`: leading blanks skipped; the value ends at the
// first comma or the line end; a value starting with a double quote ends at the closing
// quote; TAB and LF dropped; inner and trailing blanks kept; CR and Ctrl-Z end the line.
std::string itemRead(std::string_view content);
// Line read: the whole first line up to CR (or the end or Ctrl-Z), commas and blanks kept.
std::string lineRead(std::string_view content);

// Item read / line read of the first line of a file, of which at most kLongestTextLine
// bytes are read. A symbolic link in the file's place is refused. Throws dos::Error.
std::string readFirstItem(const std::filesystem::path& file);
std::string readFirstLine(const std::filesystem::path& file);

// The most of one line that the readers below keep; the rest of a longer line is skipped.
// Searches that must see whole lines scan them instead (scan/line_scan.h).
inline constexpr std::size_t kLongestTextLine = 16 * 1024;

// Streams lines of any length from a reader in bounded memory; CR LF, CR or bare LF; stops
// at 0x1A. A line longer than `longestLine` comes back cut to that length.
class LineReader {
public:
    explicit LineReader(Reader& reader, std::size_t longestLine = kLongestTextLine);
    bool next(std::string& line);  // false at the end

private:
    Reader& reader_;
    std::size_t longestLine_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool ended_ = false;
    bool skipLf_ = false;  // the last line ended in CR: an LF right after it belongs to it
};

// Writes the lines, each followed by CR LF, as the whole new content of `file` (temporary
// file beside it, renamed into place; an existing entry's spelling is kept). Throws.
void writeTextFile(const std::filesystem::path& file, const std::vector<std::string>& lines);
// Opens for appending, appends each line with CR LF, closes. Throws.
void appendTextFile(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace dos
