#include "dos/dos.h"

#include <cerrno>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/find.h"
#include "dos/host_names.h"
#include "dos/name_chars.h"

namespace dos {

namespace {

// Runs a drive operation, naming the failure with the full DOS path.
template <typename Operation>
auto named(char letter, const DrivePath& path, Operation operation) {
    try {
        return operation();
    } catch (const Error& e) {
        throw Error(e.operation(), dosPathText(letter, path), e.reason(), e.code());
    }
}

}  // namespace

Dos::Dos(Drives drives, const DiskSpace& space) : drives_(std::move(drives)), space_(&space) {}

void Dos::setCurrentDrive(char letter) {
    if (isDriveLetter(letter)) current_ = upcase(letter);
}

std::optional<Location> Dos::locate(const DosPath& path) const {
    auto drive = drives_.drive(path.letter);
    if (!drive || !drive->ready()) return std::nullopt;
    Location location{path.letter, drive, {}, true};
    for (const auto& component : path.components) {
        if (location.exists) {
            if (auto spelled = spellingOf(*drive, location.path, component)) {
                location.path.push_back(*spelled);
                continue;
            }
            location.exists = false;
        }
        location.path.push_back(component);
    }
    return location;
}

std::optional<Location> Dos::resolve(std::string_view dosPath) const {
    const auto parsed = parseDosPath(dosPath, current_);
    if (!parsed) return std::nullopt;
    return locate(*parsed);
}

Location Dos::locateOrThrow(std::string_view dosPath, const std::string& operation) const {
    const auto parsed = parseDosPath(dosPath, current_);
    if (!parsed) throw Error(operation, std::string(dosPath), cp437("Ungültiger Pfad"), EINVAL);
    auto location = locate(*parsed);
    if (!location) throw Error(operation, std::string(dosPath), reasonFor(ENXIO), ENXIO);
    return *location;
}

std::optional<Dos::PatternPlace> Dos::placeOf(std::string_view dosPattern) const {
    auto parsed = parseDosPath(dosPattern, current_);
    if (!parsed || parsed->components.empty()) return std::nullopt;
    std::string pattern = parsed->components.back();
    parsed->components.pop_back();
    auto dir = locate(*parsed);
    if (!dir || !dir->exists) return std::nullopt;
    return PatternPlace{std::move(*dir), std::move(pattern)};
}

std::vector<Entry> Dos::findFirst(std::string_view dosPattern) const {
    std::vector<Entry> found;
    const auto place = placeOf(dosPattern);
    if (!place) return found;
    try {
        for (auto& entry : place->directory.drive->list(place->directory.path))
            if (matchesPattern(entry.name, place->pattern)) found.push_back(std::move(entry));
    } catch (const Error&) {
    }
    return found;
}

bool Dos::exists(std::string_view dosPattern) const {
    const auto place = placeOf(dosPattern);
    if (!place) return false;
    bool found = false;
    try {
        place->directory.drive->forEachName(place->directory.path,
                                            [&](const WalkEntry& entry) { return !(found = matchesPattern(entry.name, place->pattern)); });
    } catch (const Error&) {
    }
    return found;
}

bool Dos::driveReady(char letter) const {
    const auto drive = drives_.drive(letter);
    return drive && drive->ready();
}

DriveSpace Dos::spaceOf(char letter) const {
    const auto drive = drives_.drive(letter);
    return space_->of(upcase(letter), drive && drive->ready() ? drive.get() : nullptr);
}

std::uint64_t Dos::freeBytes(char letter) const { return spaceOf(letter).freeBytes; }
std::uint64_t Dos::totalBytes(char letter) const { return spaceOf(letter).totalBytes; }

std::unique_ptr<Reader> Dos::openRead(std::string_view dosPath) const {
    const auto where = locateOrThrow(dosPath, op::read());
    if (!where.exists) throw Error(op::read(), dosPathText(where.letter, where.path), reasonFor(ENOENT), ENOENT);
    return named(where.letter, where.path, [&] { return where.drive->openRead(where.path); });
}

std::unique_ptr<Writer> Dos::create(std::string_view dosPath) {
    const auto where = locateOrThrow(dosPath, op::write());
    return named(where.letter, where.path, [&] { return where.drive->create(where.path); });
}

void Dos::makeDirectory(std::string_view dosPath) {
    const auto where = locateOrThrow(dosPath, op::create());
    if (where.exists) throw Error(op::create(), dosPathText(where.letter, where.path), reasonFor(EEXIST), EEXIST);
    named(where.letter, where.path, [&] { where.drive->makeDirectory(where.path); });
}

void Dos::remove(std::string_view dosPath) {
    const auto where = locateOrThrow(dosPath, op::remove());
    if (!where.exists) throw Error(op::remove(), dosPathText(where.letter, where.path), reasonFor(ENOENT), ENOENT);
    named(where.letter, where.path, [&] { where.drive->remove(where.path); });
}

}  // namespace dos
