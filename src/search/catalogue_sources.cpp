#include "search/catalogue_sources.h"

#include <array>
#include <vector>

#include "disc/archive_members.h"
#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/text_file.h"
#include "frame/entry_record.h"
#include "frame/program_files.h"
#include "search/description_text.h"
#include "search/listing_check.h"


namespace search {

namespace {

// Where the line's last name starts: after its last separator, if any.
std::size_t nameStart(std::string_view line) {
    std::size_t at = line.size();
    while (at > 0 && line[at - 1] != '\\' && line[at - 1] != '/') --at;
    return at;
}

std::string_view folderOf(std::string_view line) {
    const std::size_t start = nameStart(line);
    return start == 0 ? std::string_view() : line.substr(0, start - 1);
}

std::string_view nameOf(std::string_view line) { return line.substr(nameStart(line)); }

SourceRead joined(bool appended) { return appended ? SourceRead::Joined : SourceRead::Unreadable; }

// A source that cannot be opened may be a directory of a source's name, which is none.
SourceRead unopened(dos::ListedFiles& files, const std::string& dosPath) {
    return files.isDirectory(dosPath) ? SourceRead::NoSource : SourceRead::Unreadable;
}

// --- FILES.BBS: joined as it is

SourceOutcome readFilesBbs(dos::ListedFiles& files, dos::TextJoin& catalogue, const ListedSource& listed) {
    const auto source = files.open(listed.dosPath);
    return source ? joined(catalogue.append(*source)) : unopened(files, listed.dosPath);
}

// --- DESCRIPT.ION: one line per entry

SourceOutcome readDescriptIon(dos::ListedFiles& files, dos::TextJoin& catalogue, const ListedSource& listed) {
    auto source = files.open(listed.dosPath);
    return source ? joined(catalogue.append(*descriptIonLines(std::move(source)))) : unopened(files, listed.dosPath);
}

// --- an archive: its FILE_ID.DIZ

SourceOutcome readArchiveDiz(dos::ListedFiles& files, dos::TextJoin& catalogue, const ListedSource& listed) {
    // What reading it would find, told without the drive: a shareware CD may hold
    // hundreds of thousands of such files.
    if (listed.knownSize && *listed.knownSize < disc::kSmallestDescribedArchive) return disc::ArchiveGap::Damaged;
    const std::string& dosPath = listed.dosPath;
    const auto source = files.open(dosPath);
    if (!source) return unopened(files, dosPath);
    disc::ArchiveDescription diz;
    try {
        diz = disc::readArchiveDescription(*source);
    } catch (const dos::Error&) {
        return SourceRead::Unreadable;
    }
    if (diz.gap != disc::ArchiveGap::None) return diz.gap;
    const std::string lines = diz.text ? dizLines(nameOf(dosPath), *diz.text) : std::string();
    if (lines.empty()) return SourceRead::NoDescription;
    return joined(catalogue.append(*textReader(lines)));
}

bool always() { return true; }

// --- the table, best-ranked kind first: one row per name a source goes by

using Rule = SourceName::Rule;

struct SourceKind {
    CatalogueSource kind;
    // How a listing line names it. A line whose last name is a text found anywhere stands
    // for its folder, as does every line of the other rules: kinds ranked below give
    // nothing in that folder.
    SourceName name;
    SourceOutcome (*read)(dos::ListedFiles& files, dos::TextJoin& catalogue, const ListedSource& listed);
    bool (*readable)();  // whether this build can read it
};

constexpr std::array kSourceKinds = {
    SourceKind{CatalogueSource::FilesBbs, {Rule::Anywhere, "FILES.BBS"}, readFilesBbs, always},
    SourceKind{CatalogueSource::DescriptIon, {Rule::WholeName, "DESCRIPT.ION"}, readDescriptIon, always},
    SourceKind{CatalogueSource::Archive, {Rule::Suffix, ".ZIP"}, readArchiveDiz, disc::archivesReadable},
    SourceKind{CatalogueSource::Archive, {Rule::Suffix, ".LZH"}, readArchiveDiz, disc::archivesReadable},
    SourceKind{CatalogueSource::Archive, {Rule::Suffix, ".LHA"}, readArchiveDiz, disc::archivesReadable},
    SourceKind{CatalogueSource::Archive, {Rule::Suffix, ".RAR"}, readArchiveDiz, disc::archivesReadable},
    SourceKind{CatalogueSource::Archive, {Rule::Suffix, ".7Z"}, readArchiveDiz, disc::archivesReadable},
    SourceKind{CatalogueSource::Archive, {Rule::Suffix, ".CAB"}, readArchiveDiz, disc::archivesReadable},
    SourceKind{CatalogueSource::Archive, {Rule::Suffix, ".ARJ"}, readArchiveDiz, disc::archivesReadable},
    SourceKind{CatalogueSource::Archive, {Rule::Suffix, ".ARC"}, readArchiveDiz, disc::archivesReadable},
    SourceKind{CatalogueSource::Archive, {Rule::Suffix, ".PAK"}, readArchiveDiz, disc::archivesReadable},
};

constexpr std::size_t kKinds = static_cast<std::size_t>(CatalogueSource::Archive) + 1;
constexpr std::size_t rankOf(CatalogueSource kind) { return static_cast<std::size_t>(kind); }

// The rows come in the order of their kinds' ranks, and the fast pass over a listing can
// tell each of their names.
constexpr bool tableIsSound() {
    std::array<SourceName, kSourceKinds.size()> names{};
    for (std::size_t i = 0; i < kSourceKinds.size(); ++i) {
        names[i] = kSourceKinds[i].name;
        if (i > 0 && rankOf(kSourceKinds[i].kind) < rankOf(kSourceKinds[i - 1].kind)) return false;
    }
    return fastPassCanTell(names) && names.size() <= kMostNames;
}
static_assert(tableIsSound());

// The rows this build reads, and their names for the fast pass, in table order.
struct ReadableKinds {
    std::vector<const SourceKind*> rows;
    std::vector<SourceName> names;

    ReadableKinds() {
        for (const SourceKind& row : kSourceKinds)
            if (row.readable()) {
                rows.push_back(&row);
                names.push_back(row.name);
            }
    }
};

const ReadableKinds& readableKinds() {
    static const ReadableKinds kinds;
    return kinds;
}

const SourceKind* kindNamed(std::string_view line) {
    for (const SourceKind* row : readableKinds().rows)
        if (lineNames(row->name, line)) return row;
    return nullptr;
}

bool standsForFolder(const SourceKind& row, std::string_view line) {
    if (row.name.rule != Rule::Anywhere) return lineNames(row.name, line);
    return lineNames({Rule::WholeName, row.name.upper}, line);
}

// What one folder's run of listing lines holds.
struct FolderRun {
    std::uint64_t lines = 0;
    std::size_t bestRank = kKinds;  // of the kinds that stand for the folder

    void note(std::string_view line) {
        ++lines;
        for (const SourceKind* row : readableKinds().rows)
            if (rankOf(row->kind) < bestRank && standsForFolder(*row, line)) bestRank = rankOf(row->kind);
    }

    const SourceKind* sourceOf(std::string_view line) const {
        const SourceKind* row = kindNamed(line);
        return row && rankOf(row->kind) <= bestRank ? row : nullptr;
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

// The archive's entry record, read line by line beside the listing where its sizes hold.
class RecordBeside {
public:
    RecordBeside(const std::filesystem::path& dir, const std::string& listingName, RecordedSizes sizes) {
        const std::string name = frame::files::entryRecord(listingName);
        if (sizes == RecordedSizes::Hold && frame::files::exists(dir, name)) {
            file_ = dos::openHostFileNoLink(frame::files::path(dir, name), name);
            lines_.emplace(*file_);
        }
    }

    // Steps to the line of the next listing line.
    void next() {
        if (lines_ && !lines_->next(line_)) lines_.reset();  // a record that ends early tells no more
    }

    // The recorded size of the file the listing line `listed` names, if it is one. A `?` in
    // a line may stand for a character the listing cannot show: such a file is left to the
    // drive to find.
    std::optional<std::uint64_t> fileSize(std::string_view listed) const {
        if (!lines_ || listed.find('?') != std::string_view::npos) return std::nullopt;
        // Only the kind and size are wanted: a date repeated from the line before counts as known.
        dos::EntryDate anyDate;
        anyDate.known = true;
        const auto details = frame::parseEntryRecordLine(line_, anyDate);
        if (!details || details->kind != frame::EntryKind::File) return std::nullopt;
        return details->size;
    }

private:
    std::unique_ptr<dos::Reader> file_;
    std::optional<dos::LineReader> lines_;
    std::string line_;
};

}  // namespace

std::optional<CatalogueSource> sourceNamed(std::string_view listingLine) {
    const SourceKind* kind = kindNamed(listingLine);
    return kind ? std::optional(kind->kind) : std::nullopt;
}

NamedSources catalogueSourcesNamed(const std::filesystem::path& dir, const std::string& listingName) {
    auto listing = dos::openHostFileNoLink(frame::files::listingPath(dir, listingName), listingName);
    return sourcesNamedIn(*listing);
}

NamedSources sourcesNamedIn(dos::Reader& listing, std::size_t blockSize) {
    const ReadableKinds& kinds = readableKinds();
    const auto sourcesOf = [&](NameSet found) {
        NamedSources named;
        for (std::size_t i = 0; i < kinds.rows.size(); ++i) {
            if ((found & (NameSet{1} << i)) == 0) continue;
            const CatalogueSource kind = kinds.rows[i]->kind;
            named.filesBbs = named.filesBbs || kind == CatalogueSource::FilesBbs;
            named.descriptIon = named.descriptIon || kind == CatalogueSource::DescriptIon;
            named.archives = named.archives || kind == CatalogueSource::Archive;
        }
        return named;
    };
    // A FILES.BBS decides the words of the offer alone; the other two are told together.
    const auto enough = [&](NameSet found) {
        const NamedSources named = sourcesOf(found);
        return named.filesBbs || (named.descriptIon && named.archives);
    };
    return sourcesOf(namesInListing(listing, kinds.names, enough, blockSize));
}

void forEachCatalogueSource(const std::filesystem::path& dir, const std::string& listingName, RecordedSizes sizes,
                            const std::function<bool(const ListedSource&)>& onSource) {
    auto aheadFile = dos::openHostFileNoLink(frame::files::listingPath(dir, listingName), listingName);
    auto behindFile = dos::openHostFileNoLink(frame::files::listingPath(dir, listingName), listingName);
    dos::LineReader ahead(*aheadFile), behind(*behindFile);
    RecordBeside record(dir, listingName, sizes);
    std::string next, line;
    bool more = ahead.next(next);
    while (more) {
        const FolderRun run = readRun(ahead, next, more);
        for (std::uint64_t i = 0; i < run.lines && behind.next(line); ++i) {
            record.next();
            const SourceKind* kind = run.sourceOf(line);
            if (kind && !onSource({line, kind->kind, record.fileSize(line)})) return;
        }
    }
}

SourceOutcome joinSource(dos::ListedFiles& files, dos::TextJoin& catalogue, const ListedSource& source) {
    for (const SourceKind* row : readableKinds().rows)
        if (row->kind == source.kind && lineNames(row->name, source.dosPath)) return row->read(files, catalogue, source);
    return SourceRead::NoSource;
}

}  // namespace search
