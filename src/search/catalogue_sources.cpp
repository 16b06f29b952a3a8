#include "search/catalogue_sources.h"

#include <array>

#include "disc/archive_members.h"
#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/text_file.h"
#include "frame/program_files.h"
#include "search/description_text.h"
#include "search/listing_check.h"


namespace search {

namespace {

std::string_view folderOf(std::string_view line) {
    const std::size_t cut = line.find_last_of("\\/");
    return cut == std::string_view::npos ? std::string_view() : line.substr(0, cut);
}

std::string_view nameOf(std::string_view line) {
    const std::size_t cut = line.find_last_of("\\/");
    return cut == std::string_view::npos ? line : line.substr(cut + 1);
}

bool nameIs(std::string_view line, std::string_view upperName) { return dos::upcase(nameOf(line)) == upperName; }

SourceRead joined(bool appended) { return appended ? SourceRead::Joined : SourceRead::Unreadable; }

// --- FILES.BBS: joined as it is

bool namesFilesBbs(std::string_view line) { return dos::containsCaseBlind(line, "FILES.BBS"); }
bool isFilesBbs(std::string_view line) { return nameIs(line, "FILES.BBS"); }

SourceRead readFilesBbs(dos::ListedFiles& files, dos::TextJoin& catalogue, const std::string& dosPath) {
    const auto source = files.open(dosPath);
    return source ? joined(catalogue.append(*source)) : SourceRead::Unreadable;
}

// --- DESCRIPT.ION: one line per entry

bool isDescriptIon(std::string_view line) { return nameIs(line, "DESCRIPT.ION"); }

SourceRead readDescriptIon(dos::ListedFiles& files, dos::TextJoin& catalogue, const std::string& dosPath) {
    auto source = files.open(dosPath);
    return source ? joined(catalogue.append(*descriptIonLines(std::move(source)))) : SourceRead::Unreadable;
}

// --- an archive: its FILE_ID.DIZ

bool isArchive(std::string_view line) {
    if (!disc::archivesReadable()) return false;
    const std::string name = dos::upcase(nameOf(line));
    for (std::string_view suffix : kArchiveSuffixes)
        if (name.size() > suffix.size() && name.ends_with(suffix)) return true;
    return false;
}

SourceRead readArchiveDiz(dos::ListedFiles& files, dos::TextJoin& catalogue, const std::string& dosPath) {
    const auto source = files.open(dosPath);
    if (!source) return SourceRead::Unreadable;
    std::optional<std::string> diz;
    try {
        diz = disc::readArchiveDescription(*source);
    } catch (const dos::Error&) {
        return SourceRead::Unreadable;
    }
    const std::string lines = diz ? dizLines(nameOf(dosPath), *diz) : std::string();
    if (lines.empty()) return SourceRead::NoDescription;
    return joined(catalogue.append(*textReader(lines)));
}

// --- the table, best first

struct SourceKind {
    CatalogueSource kind;
    bool (*names)(std::string_view line);           // the line names a source of this kind
    bool (*standsForFolder)(std::string_view line);  // then kinds ranked below give nothing there
    SourceRead (*read)(dos::ListedFiles& files, dos::TextJoin& catalogue, const std::string& dosPath);
};

constexpr std::array<SourceKind, 3> kSourceKinds = {{
    {CatalogueSource::FilesBbs, namesFilesBbs, isFilesBbs, readFilesBbs},
    {CatalogueSource::DescriptIon, isDescriptIon, isDescriptIon, readDescriptIon},
    {CatalogueSource::Archive, isArchive, isArchive, readArchiveDiz},
}};

const SourceKind* kindNamed(std::string_view line) {
    for (const SourceKind& kind : kSourceKinds)
        if (kind.names(line)) return &kind;
    return nullptr;
}

// The table lists the kinds in the order of CatalogueSource.
constexpr bool tableInKindOrder() {
    for (std::size_t i = 0; i < kSourceKinds.size(); ++i)
        if (kSourceKinds[i].kind != static_cast<CatalogueSource>(i)) return false;
    return true;
}
static_assert(tableInKindOrder());

std::size_t rankOf(const SourceKind& kind) { return static_cast<std::size_t>(&kind - kSourceKinds.data()); }

// What one folder's run of listing lines holds.
struct FolderRun {
    std::uint64_t lines = 0;
    std::size_t bestRank = kSourceKinds.size();  // of the kinds that stand for the folder

    void note(std::string_view line) {
        ++lines;
        for (std::size_t rank = 0; rank < bestRank; ++rank)
            if (kSourceKinds[rank].standsForFolder(line)) bestRank = rank;
    }

    const SourceKind* sourceOf(std::string_view line) const {
        const SourceKind* kind = kindNamed(line);
        return kind && rankOf(*kind) <= bestRank ? kind : nullptr;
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
    const SourceKind* kind = kindNamed(listingLine);
    return kind ? std::optional(kind->kind) : std::nullopt;
}

bool listingNamesCatalogueSource(const std::filesystem::path& dir, const std::string& listingName) {
    auto listing = dos::openHostFileNoLink(frame::files::listingPath(dir, listingName), listingName);
    return listingNamesSource(*listing, disc::archivesReadable());
}

void forEachCatalogueSource(const std::filesystem::path& dir, const std::string& listingName,
                            const std::function<bool(const std::string&, CatalogueSource)>& onSource) {
    auto aheadFile = dos::openHostFileNoLink(frame::files::listingPath(dir, listingName), listingName);
    auto behindFile = dos::openHostFileNoLink(frame::files::listingPath(dir, listingName), listingName);
    dos::LineReader ahead(*aheadFile), behind(*behindFile);
    std::string next, line;
    bool more = ahead.next(next);
    while (more) {
        const FolderRun run = readRun(ahead, next, more);
        for (std::uint64_t i = 0; i < run.lines && behind.next(line); ++i)
            if (const SourceKind* kind = run.sourceOf(line); kind && !onSource(line, kind->kind)) return;
    }
}

SourceRead joinSource(dos::ListedFiles& files, dos::TextJoin& catalogue, const std::string& dosPath, CatalogueSource kind) {
    return kSourceKinds[static_cast<std::size_t>(kind)].read(files, catalogue, dosPath);
}

}  // namespace search
