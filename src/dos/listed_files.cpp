#include "dos/listed_files.h"

#include "dos/errors.h"
#include "dos/path.h"

namespace dos {

std::unique_ptr<Reader> ListedFiles::open(std::string_view dosPath) {
    const auto parsed = parseDosPath(dosPath, dos_.currentDrive());
    if (!parsed || parsed->components.empty()) return nullptr;
    if (parsed->letter != letter_) {
        letter_ = parsed->letter;
        drive_ = dos_.drives().drive(letter_);
        if (drive_ && !drive_->ready()) drive_ = nullptr;
        series_ = drive_ ? drive_->openSeries() : nullptr;
    }
    if (!drive_) return nullptr;
    if (series_) return series_->open(parsed->components);

    // Any other drive finds each file from its root, as every read does.
    const auto where = dos_.resolve(dosPath);
    if (!where || !where->exists) return nullptr;
    const auto entry = where->drive->stat(where->path);
    if (!entry || entry->directory) return nullptr;
    try {
        return where->drive->openRead(where->path);
    } catch (const Error&) {
        return nullptr;
    }
}

bool ListedFiles::isDirectory(std::string_view dosPath) const {
    const auto where = dos_.resolve(dosPath);
    if (!where || !where->exists) return false;
    const auto entry = where->drive->stat(where->path);
    return entry && entry->directory;
}

}  // namespace dos
