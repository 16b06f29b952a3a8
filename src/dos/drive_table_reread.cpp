// The drive table follows its file: an edited laufwerke.cfg takes effect at the next
// access to a drive, without a restart.
#include <sys/stat.h>

#include "dos/drives.h"
#include "dos/errors.h"
#include "dos/io.h"

namespace fs = std::filesystem;

namespace dos {

Drives Drives::fromFile(const fs::path& tableFile, const fs::path& home, fs::path mountsFile) {
    // The state is taken before the read: a change made meanwhile is read at the next access.
    const std::optional<FileState> state = stateOf(tableFile);
    Drives drives(DriveTable::load(tableFile, home), std::move(mountsFile));
    drives.tableFile_ = TableFile{tableFile, state.value_or(FileState{})};
    return drives;
}

const DriveTable& Drives::table() const {
    rereadTableWhenChanged();
    return table_;
}

std::optional<Drives::FileState> Drives::stateOf(const fs::path& file) {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    constexpr std::int64_t kNano = 1'000'000'000;
    return FileState{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::uint64_t>(st.st_size), st.st_mtim.tv_sec * kNano + st.st_mtim.tv_nsec,
                     st.st_ctim.tv_sec * kNano + st.st_ctim.tv_nsec};
}

// A table file that is gone or cannot be read leaves the table as it was.
void Drives::rereadTableWhenChanged() const {
    if (!tableFile_) return;
    const std::optional<FileState> now = stateOf(tableFile_->path);
    if (!now || *now == tableFile_->state) return;
    try {
        table_ = DriveTable::read(*openHostFileNoLink(tableFile_->path, tableFile_->path.filename().string()));
        tableFile_->state = *now;
    } catch (const Error&) {
    }
}

}  // namespace dos
