#include "cli/duplicates.h"

#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/archive_texts.h"
#include "cli/cli.h"
#include "cli/entry_fields.h"
#include "cli/hit_writer.h"
#include "cli/json_output.h"
#include "cli/printable.h"
#include "dos/cp437.h"
#include "dos/io.h"
#include "dos/sorted_lines.h"
#include "frame/archive_entries.h"

namespace cli {

namespace {

using frame::ArchiveEntries;
using frame::EntryKind;
using frame::ListedEntry;
using frame::OffsetLines;

// A sorted line: the size's complement (so the largest come first) and the upper-cased name
// make the group; the archive's number keeps the archives in their order. Then what is
// shown: size, name, archive, box, date and path (the rest of the line).
enum Field { kInverseSize, kUpcasedName, kArchiveNumber, kSize, kName, kArchive, kBox, kDate, kPath, kFields };

std::string padded(std::uint64_t n, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*llu", width, static_cast<unsigned long long>(n));
    return text;
}

// Splits a sorted line; the path, last, may hold anything.
std::array<std::string_view, kFields> fieldsOf(std::string_view line) {
    std::array<std::string_view, kFields> fields{};
    for (int f = 0; f < kPath; ++f) {
        const std::size_t tab = line.find('\t');
        fields[f] = line.substr(0, tab);
        line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    }
    fields[kPath] = line;
    return fields;
}

void sortFiles(const std::vector<ArchiveText>& listings, dos::SortedLines& sorted) {
    std::string line;
    for (std::size_t number = 0; number < listings.size(); ++number) {
        const ArchiveText& archive = listings[number];
        ArchiveEntries entries(archive.box.dir, archive.archiveName);
        if (!entries.hasDetails()) continue;  // an archive made before sizes were kept
        const std::string label = archiveLabel(archive.box, archive.archiveName);
        ListedEntry entry;
        while (entries.next(entry)) {
            if (!entry.details || entry.details->kind != EntryKind::File) continue;
            const std::uint64_t size = entry.details->size;
            const std::string_view name = frame::entryNameOf(entry.path);
            line = padded(UINT64_MAX - size, 20) + '\t' + dos::upcase(name) + '\t' + padded(number, 8) + '\t' +
                   std::to_string(size) + '\t' + std::string(name) + '\t' + label + '\t' + archive.box.label + '\t' +
                   dos::iso8601(entry.details->date) + '\t' + entry.path;
            sorted.add(line);
        }
    }
}

class GroupWriter {
public:
    GroupWriter(bool json) : json_(json), out_(STDOUT_FILENO) {}

    void begin(const std::array<std::string_view, kFields>& first) {
        if (!json_) return;
        text_ += "{\"name\":";
        appendJsonString(text_, printableText(first[kName]));
        text_ += ",\"size\":";
        text_ += first[kSize];
        text_ += ",\"files\":[";
        firstFile_ = true;
    }
    void file(const std::array<std::string_view, kFields>& f) {
        if (json_) {
            if (!firstFile_) text_ += ',';
            firstFile_ = false;
            text_ += "{\"archive\":";
            appendJsonString(text_, printableText(f[kArchive]));
            if (!f[kBox].empty()) {
                text_ += ",\"box\":";
                appendJsonString(text_, std::string(f[kBox]));
            }
            text_ += ",\"path\":";
            appendJsonString(text_, printableText(f[kPath]));
            text_ += ",\"date\":";
            text_ += f[kDate].empty() ? "null" : "\"" + std::string(f[kDate]) + "\"";
            text_ += '}';
        } else {
            text_ += f[kSize];
            text_ += '\t';
            appendPrintable(text_, f[kName]);
            text_ += '\t';
            appendPrintable(text_, f[kArchive]);
            text_ += '\t';
            appendPrintable(text_, f[kPath]);
            text_ += '\n';
        }
        if (text_.size() >= 64 * 1024) send(0);
    }
    void end() {
        text_ += json_ ? "]}\n" : "\n";
        send(1);
    }
    void flush() { out_.flush(); }
    bool wroteAny() const { return out_.wroteAny(); }

private:
    void send(std::size_t groups) {
        out_.lines(text_, groups);
        text_.clear();
    }

    bool json_;
    HitWriter out_;
    std::string text_;
    bool firstFile_ = true;
};

std::string groupKey(const std::array<std::string_view, kFields>& fields) {
    return std::string(fields[kInverseSize]) + '\t' + std::string(fields[kUpcasedName]);
}

// Goes through the sorted files group by group: a group is looked through once to see
// whether more than one archive holds it, and read again to be shown.
void writeGroups(const std::filesystem::path& sortedFile, GroupWriter& out) {
    OffsetLines scan(dos::openHostFile(sortedFile, "duplicates")), show(dos::openHostFile(sortedFile, "duplicates"));
    std::string line, key, firstArchive, shown;
    std::uint64_t groupStart = scan.offset();
    bool more = scan.next(line);
    while (more) {
        auto fields = fieldsOf(line);
        key = groupKey(fields);
        firstArchive = fields[kArchiveNumber];
        bool several = false;
        std::uint64_t nextStart = 0;
        for (;;) {
            nextStart = scan.offset();
            if (!(more = scan.next(line))) break;
            fields = fieldsOf(line);
            if (groupKey(fields) != key) break;
            several = several || fields[kArchiveNumber] != firstArchive;
        }
        if (several) {
            show.seek(groupStart);
            for (bool first = true; show.offset() < nextStart && show.next(shown); first = false) {
                const auto member = fieldsOf(shown);
                if (first) out.begin(member);
                out.file(member);
            }
            out.end();
        }
        groupStart = nextStart;
    }
}

}  // namespace

int listDuplicates(const Call& call, const Store& store) {
    const std::vector<ArchiveText> archives = listings(store.boxes());
    dos::SortedLines sorted;
    sortFiles(archives, sorted);
    GroupWriter out(call.json);
    writeGroups(sorted.sorted(), out);
    out.flush();
    return out.wroteAny() ? kFound : kNothingFound;
}

}  // namespace cli
