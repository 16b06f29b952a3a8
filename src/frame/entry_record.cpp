#include "frame/entry_record.h"

#include <algorithm>
#include <charconv>

namespace frame {

namespace {

constexpr std::string_view kFolderMark = "<DIR>";
constexpr std::string_view kLinkMark = "<LNK>";
constexpr std::string_view kNoDate = "-";
constexpr std::string_view kSameDate = "=";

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
    // One line for each entry of a whole disc: put together in place, without allocating.
    char line[64];
    char* at = line;
    if (entry.symlink || entry.directory) {
        const std::string_view mark = entry.symlink ? kLinkMark : kFolderMark;
        at = std::copy(mark.begin(), mark.end(), at);
    } else {
        at = std::to_chars(at, line + 24, entry.size).ptr;
    }
    *at++ = ' ';
    if (entry.date.known && entry.date == lastDate_) {
        at = std::copy(kSameDate.begin(), kSameDate.end(), at);
    } else {
        lastDate_ = entry.date;
        const std::string text = entry.date.known ? dos::iso8601(entry.date) : std::string(kNoDate);
        at = std::copy(text.begin(), text.end(), at);
    }
    *at++ = '\r';
    *at++ = '\n';
    out_.write(line, static_cast<std::size_t>(at - line));
}

}  // namespace frame
