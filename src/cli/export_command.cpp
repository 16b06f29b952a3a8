#include "cli/export_command.h"

#include <unistd.h>

#include "cli/archive_named.h"
#include "cli/catalogue_descriptions.h"
#include "cli/cli.h"
#include "cli/hit_writer.h"
#include "cli/html_site.h"
#include "cli/messages.h"
#include "cli/printable.h"
#include "dos/cp437.h"
#include "frame/program_files.h"

namespace cli {

namespace {

// The archives named on the command line from `first` on, or every archive.
std::vector<ArchiveText> chosenArchives(const Call& call, const Store& store, std::size_t first) {
    const std::vector<ArchiveText> all = listings(store.boxes());
    if (call.operands.size() <= first) return all;
    std::vector<ArchiveText> chosen;
    for (std::size_t i = first; i < call.operands.size(); ++i) {
        const NamedArchive named = archiveNamed(store, call.operands[i]);
        for (const ArchiveText& archive : all)
            if (archive.box.dir == named.box.dir && dos::upcase(archive.archiveName) == named.name) chosen.push_back(archive);
    }
    return chosen;
}

// A CSV field: quoted when it holds a comma, a quote or a line end, quotes doubled.
void appendCsvField(std::string& out, std::string_view utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += utf8;
        return;
    }
    out += '"';
    for (char ch : utf8) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}


int exportCsv(const std::vector<ArchiveText>& archives) {
    HitWriter out(STDOUT_FILENO);
    std::string text = "box,archive,path,size,date,description\r\n";
    std::size_t rows = 0;
    forEachExportedEntry(archives, [&](const ExportedEntry& e) {
        appendCsvField(text, e.archive.box.label);
        text += ',';
        appendCsvField(text, printableText(e.archive.archiveName));
        text += ',';
        appendCsvField(text, printableText(e.entry.path));
        text += ',';
        if (e.entry.details && e.entry.details->kind == frame::EntryKind::File) text += std::to_string(e.entry.details->size);
        text += ',';
        if (e.entry.details) text += dos::iso8601(e.entry.details->date);
        text += ',';
        appendCsvField(text, printableText(e.description, e.descriptionCodePage));
        text += "\r\n";
        ++rows;
        if (text.size() >= 64 * 1024) {
            out.lines(text, rows);
            text.clear();
            rows = 0;
        }
    });
    out.lines(text, rows);
    out.flush();
    return kFound;
}

}  // namespace

void forEachExportedEntry(const std::vector<ArchiveText>& archives, const ExportedEntryVisitor& each) {
    for (const ArchiveText& archive : archives) {
        const CatalogueDescriptions descriptions(archive.box.dir, archive.archiveName);
        if (descriptions.leftOut())
            say(dos::cp437ToUtf8(archiveLabel(archive.box, archive.archiveName)) + ": der Katalog ist zu groß, nicht alle Beschreibungen ausgegeben.");
        const pc::CodePage codePage = frame::files::readCodePage(archive.box.dir, archive.archiveName);
        frame::ArchiveEntries entries(archive.box.dir, archive.archiveName);
        frame::ListedEntry entry;
        while (entries.next(entry)) {
            const bool file = !entry.details || entry.details->kind == frame::EntryKind::File;
            each({archive, entry, file ? descriptions.of(frame::entryNameOf(entry.path)) : std::string_view(), codePage});
        }
    }
}

int exportArchives(const Call& call, const Store& store) {
    const std::string& format = call.operands[0];
    if (format == "csv") {
        const auto archives = chosenArchives(call, store, 1);
        if (archives.empty()) return kNothingFound;
        return exportCsv(archives);
    }
    if (format == "html") {
        if (call.operands.size() < 2) throw WrongCall("--export html braucht ein Verzeichnis.");
        const auto archives = chosenArchives(call, store, 2);
        if (archives.empty()) return kNothingFound;
        writeHtmlSite(call.operands[1], archives);
        return kFound;
    }
    throw WrongCall("--export kennt csv und html, nicht " + inQuotes(format) + ".");
}

}  // namespace cli
