#include "search/catalogue_join.h"

#include "dos/text_join.h"
#include "dos/tree_listing.h"
#include "frame/program_files.h"
#include "search/catalogue_sources.h"

namespace search {

namespace {

void note(JoinedCatalogue& joined, CatalogueSource kind, SourceRead read) {
    if (read == SourceRead::NoSource) return;
    ++joined.taken;
    const bool filesBbs = kind == CatalogueSource::FilesBbs;
    const bool failed = read == SourceRead::Unreadable;
    joined.sources += read == SourceRead::Joined;
    joined.unreadable += failed;
    joined.filesBbs += filesBbs;
    joined.unreadableFilesBbs += filesBbs && failed;
}

}  // namespace

JoinedCatalogue joinCatalogue(const std::filesystem::path& dir, const dos::Dos& dos, const std::string& archive,
                              const JoinProgress& progress) {
    dos::TextJoin catalogue(frame::files::path(dir, frame::files::catalogue(archive)));
    JoinedCatalogue joined;
    const char drive = dos::listingDrive(frame::files::listingPath(dir, archive), archive);
    dos::ListedFiles files(dos);
    forEachCatalogueSource(dir, archive, [&](const std::string& dosPath, CatalogueSource kind) {
        if (drive == 0 || dos::listingLineDrive(dosPath) != drive) return true;
        progress(joined.taken + 1);
        note(joined, kind, joinSource(files, catalogue, dosPath, kind));
        return true;
    });
    if (joined.sources > 0) catalogue.commit();
    if (joined.describesNothing()) frame::files::writeLine(dir, frame::files::noDescriptionsRecord(archive), "");
    return joined;
}

}  // namespace search
