#include "frame/entry_record.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace frame {

namespace {

constexpr char kFolderMark[] = "<DIR>";
constexpr char kLinkMark[] = "<LNK>";
constexpr char kNoDate[] = "-";
constexpr char kSameDate[] = "=";
constexpr char kLineEnd[] = "\r\n";

// Puts the constant `text` at `at` with a copy of known length, which compilers inline.
template <std::size_t N>
char* put(char* at, const char (&text)[N]) {
    std::memcpy(at, text, N - 1);
    return at + N - 1;
}

}  // namespace

std::optional<EntryDetails> parseEntryRecordLine(std::string_view line, const dos::EntryDate& previous) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::string_view size = line.substr(0, blank), date = line.substr(blank + 1);
    EntryDetails details;
    if (size == kFolderMark) {
        details.kind = EntryKind::Folder;
    } else if (size == kLinkMark) {
        details.kind = EntryKind::Link;
    } else {
        const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), details.size);
        if (size.empty() || error != std::errc() || end != size.data() + size.size()) return std::nullopt;
    }
    if (date == kSameDate) {
        if (!previous.known) return std::nullopt;
        details.date = previous;
    } else if (date != kNoDate) {
        const auto parsed = dos::parseIso8601(date);
        if (!parsed) return std::nullopt;
        details.date = *parsed;
    }
    return details;
}

void EntryRecordWriter::add(const dos::WalkEntry& entry) {
    if (sizeof pending_ - used_ < kLongestLine) handOn();
    char* const start = pending_ + used_;
    char* at = start;
    if (entry.symlink) {
        at = put(at, kLinkMark);
    } else if (entry.directory) {
        at = put(at, kFolderMark);
    } else {
        at = std::to_chars(at, start + 20, entry.size).ptr;  // 20 digits hold any size
    }
    *at++ = ' ';
    if (!entry.date.known) {
        at = put(at, kNoDate);
    } else if (entry.date == lastDate_) {
        at = put(at, kSameDate);
    } else {
        at = dos::putIso8601(at, entry.date);
    }
    dos::copyDate(lastDate_, entry.date);
    at = put(at, kLineEnd);
    used_ += static_cast<std::size_t>(at - start);
}

void EntryRecordWriter::mark() { mark_ = {handedOn_ + used_, lastDate_}; }

void EntryRecordWriter::backToMark() {
    if (mark_.bytes >= handedOn_) {
        used_ = static_cast<std::size_t>(mark_.bytes - handedOn_);
    } else {
        out_.truncate(mark_.bytes);
        handedOn_ = mark_.bytes;
        used_ = 0;
    }
    lastDate_ = mark_.lastDate;
}

void EntryRecordWriter::handOn() {
    out_.write(pending_, used_);
    handedOn_ += used_;
    used_ = 0;
}

void EntryRecordWriter::finish() { handOn(); }

}  // namespace frame
