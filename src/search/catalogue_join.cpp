#include "search/catalogue_join.h"

#include "dos/text_join.h"
#include "dos/tree_listing.h"
#include "frame/program_files.h"
#include "search/catalogue_sources.h"

namespace search {

namespace {

SourceCount& countOf(JoinedCatalogue& joined, CatalogueSource kind) {
    switch (kind) {
    case CatalogueSource::FilesBbs: return joined.filesBbs;
    case CatalogueSource::DescriptIon: return joined.descriptIon;
    case CatalogueSource::Archive: break;
    }
    return joined.archives;
}

void note(JoinedCatalogue& joined, CatalogueSource kind, SourceRead read) {
    if (read == SourceRead::NoSource) return;
    const bool failed = read == SourceRead::Unreadable;
    ++joined.taken;
    joined.sources += read == SourceRead::Joined;
    joined.unreadable += failed;
    joined.archiveGaps += read == SourceRead::Undecodable;
    SourceCount& ofKind = countOf(joined, kind);
    ++ofKind.taken;
    ofKind.unreadable += failed;
}

}  // namespace

std::string JoinedCatalogue::unreadableDescriptionFiles() const {
    const auto counted = [](const SourceCount& count, const char* files) {
        return std::to_string(count.unreadable) + " von " + std::to_string(count.taken) + " " + files;
    };
    if (filesBbs.unreadable == 0 && descriptIon.unreadable == 0) return {};
    if (descriptIon.unreadable == 0) return counted(filesBbs, "FILES.BBS-Dateien");
    if (filesBbs.unreadable == 0) return counted(descriptIon, "DESCRIPT.ION-Dateien");
    return counted({filesBbs.taken + descriptIon.taken, filesBbs.unreadable + descriptIon.unreadable}, "Beschreibungsdateien");
}

JoinedCatalogue joinCatalogue(const std::filesystem::path& dir, const dos::Dos& dos, const std::string& archive,
                              const JoinProgress& progress, const ArchiveGapNotice& onGap, RecordedSizes sizes) {
    dos::TextJoin catalogue(frame::files::path(dir, frame::files::catalogue(archive)));
    JoinedCatalogue joined;
    const char drive = dos::listingDrive(frame::files::listingPath(dir, archive), archive);
    dos::ListedFiles files(dos);
    forEachCatalogueSource(dir, archive, sizes, [&](const ListedSource& source) {
        if (drive == 0 || dos::listingLineDrive(source.dosPath) != drive) return true;
        progress(joined.taken + 1);
        const SourceOutcome outcome = joinSource(files, catalogue, source);
        note(joined, source.kind, outcome.read);
        if (outcome.read == SourceRead::Undecodable && onGap) onGap(source.dosPath, outcome.gap);
        return true;
    });
    if (joined.sources > 0) catalogue.commit();
    if (joined.describesNothing()) frame::files::writeLine(dir, frame::files::noDescriptionsRecord(archive), "");
    return joined;
}

}  // namespace search
