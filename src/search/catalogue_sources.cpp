#include "search/catalogue_sources.h"

#include <array>

#include "dos/archive_members.h"
#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/text_file.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "search/description_text.h"

using frame::Programm;

namespace search {

namespace {

// The kinds libarchive reads. ARJ is not among them.
constexpr std::array<std::string_view, 6> kArchiveSuffixes = {".ZIP", ".LZH", ".LHA", ".RAR", ".7Z", ".CAB"};

std::string_view folderOf(std::string_view line) {
    const std::size_t cut = line.find_last_of("\\/");
    return cut == std::string_view::npos ? std::string_view() : line.substr(0, cut);
}

std::string_view nameOf(std::string_view line) {
    const std::size_t cut = line.find_last_of("\\/");
    return cut == std::string_view::npos ? line : line.substr(cut + 1);
}

bool isArchiveName(std::string_view upperName) {
    for (std::string_view suffix : kArchiveSuffixes)
        if (upperName.size() > suffix.size() && upperName.ends_with(suffix)) return true;
    return false;
}

// What one folder's run of listing lines holds.
struct FolderRun {
    std::uint64_t lines = 0;
    bool hasFilesBbs = false;
    bool hasDescriptIon = false;

    void note(std::string_view line) {
        ++lines;
        if (dos::upcase(nameOf(line)) == "FILES.BBS") hasFilesBbs = true;
        if (sourceNamed(line) == CatalogueSource::DescriptIon) hasDescriptIon = true;
    }

    std::optional<CatalogueSource> sourceOf(std::string_view line) const {
        const auto kind = sourceNamed(line);
        if (kind == CatalogueSource::DescriptIon && hasFilesBbs) return std::nullopt;
        if (kind == CatalogueSource::Archive && (hasFilesBbs || hasDescriptIon)) return std::nullopt;
        return kind;
    }
};

// Reads the run of lines of the folder of `next` ahead; leaves the first line after it in
// `next`, `more` false at the end of the listing.
FolderRun readRun(dos::LineReader& ahead, std::string& next, bool& more) {
    FolderRun run;
    const std::string folder(folderOf(next));
    do {
        run.note(next);
        more = ahead.next(next);
    } while (more && folderOf(next) == folder);
    return run;
}

}  // namespace

std::optional<CatalogueSource> sourceNamed(std::string_view listingLine) {
    if (dos::containsCaseBlind(listingLine, "FILES.BBS")) return CatalogueSource::FilesBbs;
    const std::string name = dos::upcase(nameOf(listingLine));
    if (name == "DESCRIPT.ION") return CatalogueSource::DescriptIon;
    if (dos::archivesReadable() && isArchiveName(name)) return CatalogueSource::Archive;
    return std::nullopt;
}

bool listingNamesCatalogueSource(Programm& p, const std::string& listingName) {
    auto listing = dos::openHostFile(frame::files::listingPath(p.dir, listingName), listingName);
    dos::LineReader lines(*listing);
    std::string line;
    while (lines.next(line))
        if (sourceNamed(line)) return true;
    return false;
}

void forEachCatalogueSource(Programm& p, const std::string& listingName,
                            const std::function<bool(const std::string&, CatalogueSource)>& onSource) {
    auto aheadFile = dos::openHostFile(frame::files::listingPath(p.dir, listingName), listingName);
    auto listingFile2 = dos::openHostFile(frame::files::listingPath(p.dir, listingName), listingName);
    dos::LineReader ahead(*aheadFile), behind(*listingFile2);
    std::string next, line;
    bool more = ahead.next(next);
    while (more) {
        const FolderRun run = readRun(ahead, next, more);
        for (std::uint64_t i = 0; i < run.lines && behind.next(line); ++i)
            if (const auto kind = run.sourceOf(line); kind && !onSource(line, *kind)) return;
    }
}

std::unique_ptr<dos::Reader> openListedFile(Programm& p, const std::string& dosPath) {
    const auto where = p.dos.resolve(dosPath);
    if (!where || !where->exists) return nullptr;
    const auto entry = where->drive->stat(where->path);
    if (!entry || entry->directory) return nullptr;
    try {
        return where->drive->openRead(where->path);
    } catch (const dos::Error&) {
        return nullptr;
    }
}

bool appendDescription(Programm& p, dos::TextJoin& catalogue, const std::string& dosPath, CatalogueSource kind) {
    auto source = openListedFile(p, dosPath);
    if (!source) return false;
    if (kind == CatalogueSource::DescriptIon) {
        return catalogue.append(*descriptIonLines(std::move(source)));
    }
    const auto diz = dos::readArchiveDescription(*source);
    if (!diz) return false;
    const std::string lines = dizLines(nameOf(dosPath), *diz);
    if (lines.empty()) return false;
    return catalogue.append(*textReader(lines));
}

}  // namespace search
