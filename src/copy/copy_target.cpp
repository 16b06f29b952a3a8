#include "copy/copy_target.h"

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/name_chars.h"
#include "dos/text_file.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"

using frame::Programm;

namespace copy {

using dos::cp437;

namespace {

constexpr std::size_t kNumberField = 11;

// The target's drive as ZIEL writes it: its first two characters.
std::string targetDrive(const Programm& p) { return p.ZIEL.substr(0, 2); }

bool driveReady(const Programm& p, std::string_view drive) {
    const auto letter = dos::leadingDrive(drive);
    return letter && p.dos.driveReady(*letter);
}

// A directory on a drive that is not ready is left to the drive test, which says so.
bool targetDirectoryMade(Programm& p) {
    if (isDriveRoot(p.ZIEL) || !driveReady(p, targetDrive(p)) || p.dos.exists(p.ZIEL)) return true;
    try {
        p.dos.makeDirectory(p.ZIEL);
        return true;
    } catch (const dos::Error&) {
        titledNotice(p, cp437("ZIELVERZEICHNIS"), cp437("Das Zielverzeichnis ") + p.ZIEL, cp437("kann nicht angelegt werden!"));
        return false;
    }
}

bool targetDriveReady(Programm& p) {
    const std::string drive = targetDrive(p);
    if (driveReady(p, drive)) return true;
    notice(p, dos::upcase(drive) + cp437(" nicht bereit!"), cp437("Gepennt, was?"));
    return false;
}

// A floppy disk that already holds data is written to only when the user says so. The
// drive's space is asked for directly, so the current drive never changes.
bool floppyConfirmed(Programm& p) {
    const std::string drive = dos::upcase(targetDrive(p));
    if (drive != "A:" && drive != "B:") return true;
    const std::uint64_t total = p.dos.totalBytes(drive[0]);
    const std::uint64_t free = p.dos.freeBytes(drive[0]);
    if (free >= total) return true;
    return p.tk.MSGCTRL(cp437(" SOLL ICH KOPIEREN? "),
                        cp437("Gesamtspeicher ") + drive + ' ' + groupedNumber(total) + " Bytes",
                        cp437("Verfügbar:     ") + drive + ' ' + groupedNumber(free) + " Bytes") == 1;
}

}  // namespace

namespace {

// What copies killed half way left in the target directory, of the program's own naming
// and only where the copying process is gone.
void removeStaleTemporaries(Programm& p) {
    const auto where = p.dos.resolve(p.ZIEL);
    if (where && where->exists) where->drive->removeStaleTemporaries(where->path);
}

}  // namespace

bool targetReady(Programm& p) {
    p.ZIEL = frame::files::lineRead(p.dir, frame::files::kZielCfg);
    if (!targetDirectoryMade(p) || !targetDriveReady(p)) return false;
    removeStaleTemporaries(p);
    return floppyConfirmed(p);
}

bool isDriveRoot(const std::string& dir) {
    return dos::isDriveDesignation(dir) || (dir.size() == 3 && dos::leadingDrive(dir) && dir[2] == '\\');
}

std::string targetPath(const std::string& ZIEL, const std::string& SUCHDATEII) {
    std::string path = ZIEL;
    if (!path.empty() && path.back() == '\\') path.pop_back();
    std::string_view rest = SUCHDATEII;
    for (;;) {
        const std::size_t end = rest.find_first_of("\\/");
        const std::string_view part = rest.substr(0, end);
        if (part.empty() || part == "." || part == ".." || part.find(':') != std::string_view::npos) return {};
        path += '\\';
        path += part;
        if (end == std::string_view::npos) return path;
        rest.remove_prefix(end + 1);
    }
}

std::string groupedNumber(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    if (out.size() < kNumberField) out.insert(0, kNumberField - out.size(), ' ');
    return out;
}

}  // namespace copy
