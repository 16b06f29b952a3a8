#include "disc/cue_sheet.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace disc {

namespace {

constexpr std::size_t mostTracks = 99;
constexpr std::uint64_t framesPerSecond = 75;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The first blank-separated word of `line`, taken off it.
std::string_view takeWord(std::string_view& line) {
    line = trimmed(line);
    const auto end = std::min(line.find_first_of(" \t"), line.size());
    const std::string_view word = line.substr(0, end);
    line = trimmed(line.substr(end));
    return word;
}

bool isKeyword(std::string_view word, std::string_view keyword) {
    if (word.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(word[i])) != keyword[i]) return false;
    return true;
}

std::optional<unsigned> number(std::string_view digits, unsigned largest) {
    if (digits.empty() || digits.size() > 3) return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + unsigned(c - '0');
    }
    if (value > largest) return std::nullopt;
    return value;
}

// "mm:ss:ff", minutes, seconds and frames of 1/75 s: a sector number.
std::optional<std::uint64_t> sectorAt(std::string_view time) {
    const auto colon1 = time.find(':'), colon2 = time.rfind(':');
    if (colon1 == std::string_view::npos || colon1 == colon2) return std::nullopt;
    const auto minutes = number(time.substr(0, colon1), 999);
    const auto seconds = number(time.substr(colon1 + 1, colon2 - colon1 - 1), 59);
    const auto frames = number(time.substr(colon2 + 1), framesPerSecond - 1);
    if (!minutes || !seconds || !frames) return std::nullopt;
    return (std::uint64_t(*minutes) * 60 + *seconds) * framesPerSecond + *frames;
}

// FILE "name with blanks" TYPE, or FILE name TYPE with the type the last word.
struct FileLine {
    std::string_view name, type;
};
std::optional<FileLine> fileLine(std::string_view rest) {
    rest = trimmed(rest);
    if (!rest.empty() && rest.front() == '"') {
        const auto close = rest.find('"', 1);
        if (close == std::string_view::npos) return std::nullopt;
        return FileLine{rest.substr(1, close - 1), trimmed(rest.substr(close + 1))};
    }
    const auto lastBlank = rest.find_last_of(" \t");
    if (lastBlank == std::string_view::npos) return FileLine{rest, "BINARY"};
    return FileLine{trimmed(rest.substr(0, lastBlank)), rest.substr(lastBlank + 1)};
}

// An INDEX line: the file it stands in (the FILE line last before it) and its sector there.
struct Index {
    std::size_t file;
    std::uint64_t sector;
};

struct Track {
    std::size_t file;  // the FILE line last before the TRACK line
    std::string_view mode;
    std::optional<Index> first, index1;  // its first INDEX line, and INDEX 01
};

struct Sheet {
    std::vector<FileLine> files;
    std::vector<Track> tracks;
};

// Every FILE, TRACK and INDEX line in order; other lines (REM, TITLE, FLAGS, PREGAP, ...)
// say nothing about where the data lies.
std::optional<Sheet> parse(std::string_view text) {
    if (text.size() > longestCueSheet) return std::nullopt;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Sheet sheet;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const std::string_view keyword = takeWord(line);
        if (isKeyword(keyword, "FILE")) {
            const auto file = fileLine(line);
            if (!file || file->name.empty()) return std::nullopt;
            sheet.files.push_back(*file);
        } else if (isKeyword(keyword, "TRACK")) {
            if (sheet.files.empty() || sheet.tracks.size() == mostTracks || !number(takeWord(line), mostTracks)) return std::nullopt;
            sheet.tracks.push_back({sheet.files.size() - 1, takeWord(line), {}, {}});
        } else if (isKeyword(keyword, "INDEX")) {
            const auto index = number(takeWord(line), 99);
            const auto sector = sectorAt(takeWord(line));
            if (sheet.tracks.empty() || !index || !sector) return std::nullopt;
            Track& track = sheet.tracks.back();
            const Index place{sheet.files.size() - 1, *sector};
            if (!track.first) track.first = place;
            if (*index == 1 && !track.index1) track.index1 = place;
        }
    }
    return sheet;
}

}  // namespace

std::optional<CueDataTrack> readCueSheet(std::string_view text) {
    const auto sheet = parse(text);
    if (!sheet || sheet->tracks.empty()) return std::nullopt;
    const Track& first = sheet->tracks.front();
    const FileLine& file = sheet->files[first.file];
    const auto format = sectorFormatNamed(first.mode);
    if (!format || !isKeyword(file.type, "BINARY") || !first.index1 || first.index1->file != first.file) return std::nullopt;
    CueDataTrack track{std::string(file.name), *format, first.index1->sector, std::nullopt};
    // The track ends where the next one starts in the same file (its pregap included).
    if (sheet->tracks.size() > 1) {
        const auto& next = sheet->tracks[1].first;
        if (!next) return std::nullopt;
        if (next->file == first.file) {
            if (next->sector < track.firstSector) return std::nullopt;
            track.endSector = next->sector;
        }
    }
    return track;
}


namespace {

std::optional<std::string> sheetText(const std::filesystem::path& sheet, const DumpFiles& files) {
    auto file = files.mapped(sheet);
    if (!file || file->size > longestCueSheet) return std::nullopt;
    std::string text(std::size_t(file->size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::pread(file->fd.get(), text.data() + got, text.size() - got, off_t(got));
        if (n <= 0) return std::nullopt;
        got += std::size_t(n);
    }
    return text;
}

}  // namespace

std::unique_ptr<DataBlocks> openCueSheet(const std::filesystem::path& sheet, const DumpFiles& files) {
    const auto text = sheetText(sheet, files);
    const auto track = text ? readCueSheet(*text) : std::nullopt;
    if (!track) return nullptr;
    auto bin = files.beside(sheet, track->file);
    if (!bin) return nullptr;
    // The track runs to the next one in its file, or to the last whole sector of the file.
    const std::uint64_t sectorSize = layoutOf(track->format).size;
    const std::uint64_t end = std::min(track->endSector.value_or(UINT64_MAX), bin->size / sectorSize);
    if (track->firstSector >= end) return nullptr;
    const TrackPlace place{track->firstSector * sectorSize, end - track->firstSector, track->format};
    return std::make_unique<RawSectors>(bin->fd.release(), place);
}

}  // namespace disc
