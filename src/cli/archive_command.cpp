#include "cli/archive_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "archive/archive_register.h"
#include "archive/cd_name.h"
#include "archive/disc_archiving.h"
#include "archive/slots.h"
#include "cli/archive_progress.h"
#include "cli/cli.h"
#include "cli/disc_name.h"
#include "cli/known_discs.h"
#include "cli/locked_boxes.h"
#include "cli/listing_progress.h"
#include "cli/messages.h"
#include "disc/cue_sheet.h"
#include "dos/cp437.h"
#include "dos/directory_lock.h"
#include "dos/dos.h"
#include "dos/drives.h"
#include "dos/errors.h"
#include "dos/io.h"
#include "dos/name_chars.h"
#include "frame/config_files.h"
#include "frame/disc_identity.h"
#include "frame/program_files.h"
#include "search/catalogue_join.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

struct DiscRequest {
    std::string disc;                 // as given, UTF-8
    std::optional<std::string> name;  // NAME as given
};

// An argument that names no existing file and could be a CD name (no dot, no slash) is the
// NAME of the disc before it.
bool isNameArgument(const std::string& arg) {
    struct stat st;
    return arg.find_first_of("./") == std::string::npos && ::lstat(arg.c_str(), &st) != 0;
}

std::vector<DiscRequest> requestsOf(const std::vector<std::string>& operands) {
    std::vector<DiscRequest> requests;
    for (const std::string& arg : operands) {
        if (!requests.empty() && !requests.back().name && isNameArgument(arg))
            requests.back().name = arg;
        else if (requests.empty() && isNameArgument(arg))
            throw WrongCall("--archive: " + inQuotes(arg) + " ist keine CD (ein NAME folgt der CD, die er benennt).");
        else
            requests.push_back({arg, std::nullopt});
    }
    return requests;
}

bool hasExtension(const std::string& disc, std::string_view extension) {
    return dos::upcase(fs::path(disc).extension().string()) == extension;
}

// The BIN files the cue sheets among the discs name, as "FOLDER/NAME" upper-cased: each is
// archived through its sheet, never on its own as well.
std::set<std::string> binsOfSheets(const std::vector<DiscRequest>& requests) {
    std::set<std::string> bins;
    for (const DiscRequest& request : requests) {
        if (!hasExtension(request.disc, ".CUE")) continue;
        try {
            const auto sheet = dos::openHostFile(request.disc, dos::utf8ToCp437(request.disc));
            std::string text(disc::longestCueSheet, '\0');
            text.resize(sheet->read(text.data(), text.size()));
            if (const auto track = disc::readCueSheet(text))
                bins.insert(dos::upcase((fs::absolute(request.disc).parent_path() / track->file).lexically_normal().string()));
        } catch (const dos::Error&) {
            // The sheet is refused with its reason when its turn comes.
        }
    }
    return bins;
}

bool isBinOfASheet(const std::set<std::string>& bins, const std::string& disc) {
    return bins.count(dos::upcase(fs::absolute(disc).lexically_normal().string())) > 0;
}

// The box for the next disc and its lowest free slot.
struct Place {
    Box box;
    int slot = 0;
};

// The first box with a free slot that no full-screen program holds; a full box is only
// read, so needs no lock.
Place placeFor(const Store& store, LockedBoxes& locked) {
    for (const Box& box : store.boxes()) {
        if (archive::lowestFreeSlot(box.dir) == 0 || !locked.lock(box)) continue;
        if (const int slot = archive::lowestFreeSlot(box.dir)) return {box, slot};
    }
    if (!store.isShelf()) throw Refused("alle 8 Archivplätze sind belegt.");
    const Box box = store.addBox();
    if (!locked.lock(box)) throw Refused("die neue Kiste " + box.dir.string() + " ist schon in Gebrauch.");
    return {box, archive::lowestFreeSlot(box.dir)};
}

// The CD drive of the box, as F8 would use it.
char cdDriveLetter(const fs::path& dir) {
    if (!frame::files::exists(dir, frame::files::kCdromCfg)) return frame::config::kDefaultCdrom[0];
    const std::string drive = frame::files::itemRead(dir, frame::files::kCdromCfg);
    return dos::isDriveDesignation(drive) ? dos::upcase(drive[0]) : frame::config::kDefaultCdrom[0];
}

// NAME, upper-cased, when F8 would take it.
std::string givenName(const fs::path& dir, const std::string& utf8) {
    if (dos::hasUnmappable(utf8)) throw Refused("der Name " + inQuotes(utf8) + " hat Zeichen, die es unter DOS nicht gibt.");
    const std::string name = dos::upcase(dos::utf8ToCp437(utf8));
    if (name.size() > 8) throw Refused("der Name " + inQuotes(utf8) + " ist länger als 8 Zeichen.");
    if (!archive::isAdmissibleCdName(name))
        throw Refused("der Name " + inQuotes(utf8) + " ist nicht erlaubt (Buchstaben, Ziffern und ! # $ % & ' ( ) - @ _ ` { } ~).");
    if (archive::nameInUse(dir, name)) throw Refused("der Name " + dos::cp437ToUtf8(name) + " ist schon vergeben.");
    return name;
}

std::string labelName(const fs::path& dir, const dos::Drive& drive, const fs::path& disc) {
    const std::optional<std::string> name = freeCdName(dir, discLabel(drive, disc));
    if (!name) throw Refused("kein freier Name zur Bezeichnung " + inQuotes(dos::cp437ToUtf8(discLabel(drive, disc))) + ".");
    return *name;
}

// Why an archive's description could not be read, for its line on stderr.
std::string gapReason(disc::ArchiveGap why) {
    switch (why) {
    case disc::ArchiveGap::UnknownMethod: return "mit einem Verfahren gepackt, das nicht gelesen wird";
    case disc::ArchiveGap::Encrypted: return "verschlüsselt";
    case disc::ArchiveGap::TooLarge: return "zu groß, um es im Speicher des Programms zu lesen";
    case disc::ArchiveGap::Damaged:
    case disc::ArchiveGap::None: break;
    }
    return "beschädigt";
}

void buildCatalogue(const Box& box, const dos::Dos& dos, const std::string& name, const std::string& disc, ArchiveProgress& progress) {
    SaidLines gaps;
    std::string gapLine;  // one buffer for the many lines of a CD full of archives
    const search::JoinedCatalogue joined = search::joinCatalogue(
        box.dir, dos, name,
        [&](std::uint64_t sources) {
            if (!progress.shown()) return;
            gaps.flush();
            progress.show(disc + ": Katalog, " + std::to_string(sources) + " Beschreibungsdateien");
        },
        [&](const std::string& dosPath, disc::ArchiveGap why) {
            progress.clear();
            gapLine.assign(disc).append(": ").append(dos::cp437ToUtf8(dosPath));
            gapLine.append(": Beschreibung nicht lesbar, das Archiv ist ").append(gapReason(why)).append(".");
            gaps.say(gapLine);
        },
        search::RecordedSizes::Hold);  // the listing was just made from this drive
    gaps.flush();
    progress.clear();
    if (joined.taken == 0) return;  // the disc has no descriptions
    const std::string files = joined.unreadableDescriptionFiles();
    const std::string archives = std::to_string(joined.archivesNotRead()) + " Archive nicht lesbar";
    if (joined.sources == 0 && joined.unreadable > 0) say(disc + ": keine Beschreibungsdatei lesbar, kein Katalog erstellt.");
    else if (joined.sources == 0 && joined.archiveGaps > 0) say(disc + ": keine Beschreibung lesbar (" + archives + "), kein Katalog erstellt.");
    else if (joined.sources == 0) say(disc + ": die CD enthält keine Datei-Beschreibungen, kein Katalog erstellt.");
    else if (!files.empty())
        say(disc + ": Katalog erstellt, aber " + files + " waren nicht lesbar" +
            (joined.archivesNotRead() > 0 ? ", und " + archives + "." : "."));
    else if (joined.archivesNotRead() > 0)
        say(disc + ": Katalog erstellt, " + std::to_string(joined.taken) + " Dateien zusammengefügt, davon " + archives + ".");
}

// A disc that is already archived: nothing is archived again. At a new path (a moved
// dump) the archive remembers the new one, unless the disc is still at the old one too.
void tellArchived(const KnownDisc& known, const DiscRequest& request, const fs::path& disc, LockedBoxes& locked) {
    const std::string label = archiveLabel(known.box, dos::cp437ToUtf8(known.name));
    const bool moved = known.path != disc;
    if (moved && frame::lookAtDisc(known.path).identity == frame::lookAtDisc(disc).identity) {
        say(request.disc + ": schon archiviert als " + label + " (die CD liegt auch unter " + known.path.string() + ").");
        return;
    }
    if (moved || !known.identity) {
        if (!locked.lock(known.box)) throw Refused("schon archiviert als " + label + ", aber seine Kiste ist in Gebrauch.");
        frame::files::rememberDisc(known.box.dir, known.name, disc);
    }
    if (moved) say(request.disc + ": schon archiviert als " + label + "; die CD war unter " + known.path.string() + ", jetzt hier.");
    else say(request.disc + ": schon archiviert als " + label + ".");
}

// Archives one disc; returns the line for stdout, empty when the disc was already
// archived. Throws Refused.
std::string archiveOne(const DiscRequest& request, const Call& call, const Store& store, LockedBoxes& locked,
                       ArchiveProgress& progress) {
    fs::path disc = fs::absolute(request.disc).lexically_normal();
    if (disc.filename().empty()) disc = disc.parent_path();  // "cds/pegasus/"
    // Before a box is made for it.
    const frame::DiscLook look = frame::lookAtDisc(disc);
    if (!look.identity) throw Refused("die CD ist nicht lesbar: " + dos::cp437ToUtf8(look.why) + ".");
    if (const auto known = archiveOfDisc(knownDiscs(store), disc, *look.identity)) {
        tellArchived(*known, request, disc, locked);
        return {};
    }
    const Place place = placeFor(store, locked);
    const char letter = cdDriveLetter(place.box.dir);
    dos::DriveTable table;
    table.map(letter, disc.string());
    dos::Dos dos{dos::Drives(table)};
    const std::string drive{letter, ':'};
    if (const auto refusal = archive::refusalOf(dos, drive)) {
        throw Refused(refusal->notReady ? "die CD ist nicht lesbar: kein Eintrag lesbar." : dos::cp437ToUtf8(refusal->line1 + " " + refusal->line2));
    }
    const auto cd = dos.drives().drive(letter);
    const std::string name = request.name ? givenName(place.box.dir, *request.name) : labelName(place.box.dir, *cd, disc);
    const CountingDrive counting(*cd, [&](std::uint64_t entries) {
        progress.show(request.disc + ": " + std::to_string(entries) + " Einträge gelistet");
    });
    std::string padded = name;
    padded.resize(8, ' ');
    const archive::ArchivingOutcome outcome = archive::archiveDisc(place.box.dir, counting, letter, {place.slot, padded}, disc);
    progress.clear();
    if (!outcome.archived()) throw Refused(dos::cp437ToUtf8(outcome.failure));
    if (call.codePage) frame::files::recordCodePage(place.box.dir, name, *call.codePage);
    if (outcome.listed.unreadableFolders > 0)
        say(request.disc + ": " + std::to_string(outcome.listed.unreadableFolders) + " Verzeichnis(se) nicht lesbar, zuerst " +
            dos::cp437ToUtf8(outcome.listed.firstUnreadable) + ".");
    if (!call.noCatalogue) {
        try {
            buildCatalogue(place.box, dos, name, request.disc, progress);
        } catch (const dos::Error& e) {
            say(request.disc + ": kein Katalog: " + describe(e));
        }
    }
    return std::to_string(place.slot) + '\t' + archiveLabel(place.box, dos::cp437ToUtf8(name)) + '\t' + request.disc + '\n';
}

}  // namespace

int archiveDiscs(const Call& call, const Store& store) {
    const std::vector<DiscRequest> requests = requestsOf(call.operands);
    const std::set<std::string> sheetBins = binsOfSheets(requests);
    LockedBoxes locked;
    pc::SystemClock clock;
    ArchiveProgress progress(clock, ::isatty(STDERR_FILENO) == 1, printErr);
    bool all = true;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const DiscRequest& request = requests[i];
        progress.setDisc(i + 1, requests.size());
        if (hasExtension(request.disc, ".BIN") && isBinOfASheet(sheetBins, request.disc)) continue;
        try {
            if (hasExtension(request.disc, ".BIN"))
                throw Refused("eine BIN-Datei allein wird nicht archiviert: bitte ihre .cue-Datei angeben.");
            printOut(archiveOne(request, call, store, locked, progress));
        } catch (const Refused& e) {
            progress.clear();
            say(request.disc + ": nicht archiviert: " + e.what());
            all = false;
        } catch (const dos::Error& e) {
            progress.clear();
            say(request.disc + ": nicht archiviert: " + describe(e));
            all = false;
        }
    }
    return all ? kFound : kNothingFound;
}

}  // namespace cli
