#include "dos/host_drive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/host_entry_lookups.h"
#include "dos/host_names.h"
#include "dos/host_read_ahead.h"
#include "dos/subdirectories_ahead.h"
#include "dos/path.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

constexpr int kDirectoryFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// A symbolic link is an entry of its own: what it points to is never looked at.
Entry entryFor(std::string name, const struct stat& st) {
    Entry entry{std::move(name), S_ISDIR(st.st_mode), S_ISLNK(st.st_mode), 0};
    if (S_ISREG(st.st_mode)) entry.size = static_cast<std::uint64_t>(st.st_size);
    return entry;
}

// Whether an entry is a directory or a symbolic link, from what the directory says, else
// from the entry itself; false when it is gone meanwhile.
bool kindOf(int dirFd, const dirent& d, bool& directory, bool& symlink) {
    struct stat st;
    if (d.d_type == DT_UNKNOWN) {
        if (::fstatat(dirFd, d.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        directory = S_ISDIR(st.st_mode);
        symlink = S_ISLNK(st.st_mode);
    } else {
        directory = d.d_type == DT_DIR;
        symlink = d.d_type == DT_LNK;
    }
    return true;
}

// A step of a path that is a symbolic link (or a file) leads nowhere on the drive: it
// answers as a missing name does, so nothing tells what lies behind a link.
int missingWhereNoDirectory(int errnoValue) { return errnoValue == ENOTDIR || errnoValue == ELOOP ? ENOENT : errnoValue; }

// Opens the entry of `dirFd` that the code page 437 name means with `flags`: the exact
// spelling first, else the one findHostNameAt finds. -1 with errno set when there is none
// (ENOENT) or it cannot be opened.
int openEntryAt(int dirFd, std::string_view name, int flags) {
    if (!isPlainName(name)) {
        errno = ENOENT;
        return -1;
    }
    const std::string direct = cp437ToUtf8(name);
    const int fd = ::openat(dirFd, direct.c_str(), flags);
    if (fd >= 0 || errno != ENOENT) return fd;
    const auto hostName = findHostNameAt(dirFd, name, Reach::AnyEntry);
    if (!hostName || *hostName == direct) {
        errno = ENOENT;
        return -1;
    }
    return ::openat(dirFd, hostName->c_str(), flags);
}

// The regular file of `dirFd` that the name means, found as openEntryAt finds it and opened
// as openHostFileAt opens it. Throws dos::Error.
std::unique_ptr<Reader> openFileAt(int dirFd, const std::string& name, const std::string& dosName) {
    if (!isPlainName(name)) throwSystemError(op::read(), dosName, ENOENT);
    const std::string direct = cp437ToUtf8(name);
    try {
        return openHostFileAt(dirFd, direct, dosName);
    } catch (const Error& e) {
        if (e.code() != ENOENT) throw;
    }
    const auto hostName = findHostNameAt(dirFd, name, Reach::AnyEntry);
    if (!hostName || *hostName == direct) throwSystemError(op::read(), dosName, ENOENT);
    return openHostFileAt(dirFd, *hostName, dosName);
}

// Hands the entries of an open directory to `each`, names and kinds, until it returns false.
void readNames(int dirFd, const std::string& dosName, const std::function<bool(const WalkEntry&)>& each) {
    HostDirectory entries(dirFd);
    if (!entries.isOpen()) throwSystemError(op::read(), dosName, entries.openError());
    std::string scratch;
    while (const dirent* d = entries.next()) {
        bool directory = false, symlink = false;
        if (!kindOf(entries.fd(), *d, directory, symlink)) continue;
        const std::string_view hostName = d->d_name;
        const std::string_view name = shownName(hostName, scratch);
        if (!each({name, directory, symlink, 0, name == hostName ? std::string_view() : hostName})) return;
    }
    if (errno != 0) throwSystemError(op::read(), dosName, errno);
}

// A host directory in a walk over the drive's tree: read through its descriptor, each
// subdirectory entered by its host name, never through a symbolic link. Its subdirectories
// are read ahead while the walk lists it; it takes its own entries from there when its
// parent's read-ahead got to it.
class HostOpenDirectory : public OpenDirectory {
public:
    HostOpenDirectory(OwnedFd fd, std::string dosName, std::shared_ptr<HostReadAhead> readAhead,
                      std::shared_ptr<HostReadAhead::Group> parentGroup = nullptr, std::string hostName = {})
        : fd_(std::move(fd)), dosName_(std::move(dosName)), readAhead_(std::move(readAhead)),
          parentGroup_(std::move(parentGroup)), hostName_(std::move(hostName)) {}
    ~HostOpenDirectory() override {
        if (group_) readAhead_->drop(*group_);
    }

    // Each entry with the size and time a listing keeps beside it.
    void read(const std::function<void(const WalkEntry&)>& each) override {
        if (readBefore_) return readLookedUpEntries(fd_.get(), dosName_, each);
        readBefore_ = true;
        HostReadAhead::Taken ahead;
        if (parentGroup_) ahead = readAhead_->take(*parentGroup_, hostName_);
        group_ = std::move(ahead.subdirectories);
        SubdirectoriesAhead subdirectories;
        const auto noting = [&](const WalkEntry& e) {
            if (!group_) subdirectories.note(e);
            each(e);
        };
        if (ahead.entries)
            ahead.entries->handOut(noting);
        else
            readLookedUpEntries(fd_.get(), dosName_, noting);
        if (!group_) group_ = readAhead_->readAhead(fd_.get(), subdirectories.inOrder(), std::move(ahead.place));
    }

    std::unique_ptr<OpenDirectory> enter(std::string_view name, std::string_view place) override {
        std::string dosName = dosName_ + "\\" + std::string(name);
        std::string hostName(place.empty() ? name : place);
        OwnedFd child(::openat(fd_.get(), hostName.c_str(), kDirectoryFlags | O_NOFOLLOW));
        if (!child.valid()) throwSystemError(op::read(), dosName, errno);
        return std::make_unique<HostOpenDirectory>(std::move(child), std::move(dosName), readAhead_, group_, std::move(hostName));
    }

private:
    OwnedFd fd_;
    std::string dosName_;
    std::shared_ptr<HostReadAhead> readAhead_;  // of the whole walk
    std::shared_ptr<HostReadAhead::Group> parentGroup_, group_;  // what is read ahead of the parent's, of its own
    std::string hostName_;  // in the parent
    bool readBefore_ = false;
};

// Files of the drive opened one after another: the directories on the way to the last one
// stay open, so that the next file in one of them is found from there.
class HostFileSeries : public FileSeries {
public:
    explicit HostFileSeries(fs::path root) : rootPath_(std::move(root)) {}

    std::unique_ptr<Reader> open(const DrivePath& file) override {
        if (file.empty()) return nullptr;
        try {
            const int dir = directoryOf(file);
            return dir < 0 ? nullptr : openFileAt(dir, file.back(), dosPathText(0, file));
        } catch (const Error&) {
            return nullptr;
        }
    }

private:
    // The open directory holding `file`, entered from the deepest one the last file's path
    // shares with it, never through a symbolic link; -1 when it cannot be entered.
    int directoryOf(const DrivePath& file) {
        const std::size_t depth = file.size() - 1;
        std::size_t same = 0;
        while (same < names_.size() && same < depth && names_[same] == file[same]) ++same;
        names_.resize(same);
        open_.resize(same);
        if (!root_.valid()) root_ = OwnedFd(::open(rootPath_.c_str(), kDirectoryFlags));
        if (!root_.valid()) return -1;
        for (std::size_t i = same; i < depth; ++i) {
            OwnedFd next(openEntryAt(open_.empty() ? root_.get() : open_.back().get(), file[i], kDirectoryFlags | O_NOFOLLOW));
            if (!next.valid()) return -1;
            open_.push_back(std::move(next));
            names_.push_back(file[i]);
        }
        return open_.empty() ? root_.get() : open_.back().get();
    }

    fs::path rootPath_;
    OwnedFd root_;
    std::vector<OwnedFd> open_;       // the directories below the root on the last file's path
    std::vector<std::string> names_;  // and their names as asked for
};

}  // namespace

HostDrive::HostDrive(fs::path root, const ReadAheadLimits& readAhead) : root_(std::move(root)), readAhead_(readAhead) {}

fs::path HostDrive::hostPath(const DrivePath& path) const {
    fs::path host = root_;
    bool found = true;
    for (const auto& component : path) {
        std::optional<std::string> hostName = found ? findHostName(host, component) : std::nullopt;
        found = hostName.has_value();
        host /= found ? *hostName : cp437ToUtf8(component);
    }
    return host;
}

OwnedFd HostDrive::walk(const DrivePath& path, std::size_t depth) const {
    OwnedFd fd(::open(root_.c_str(), kDirectoryFlags));
    if (!fd.valid()) throwSystemError(op::read(), dosPathText(0, {}), errno);
    for (std::size_t i = 0; i < depth; ++i) {
        OwnedFd next(openEntryAt(fd.get(), path[i], kDirectoryFlags | O_NOFOLLOW));
        if (!next.valid()) throwSystemError(op::read(), dosPathText(0, DrivePath(path.begin(), path.begin() + i + 1)), missingWhereNoDirectory(errno));
        fd = std::move(next);
    }
    return fd;
}

bool HostDrive::ready() const {
    struct stat st;
    return ::stat(root_.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(root_.c_str(), R_OK | X_OK) == 0;
}

bool HostDrive::readOnly() const {
    struct statvfs vfs;
    return ::statvfs(root_.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
}

std::optional<Entry> HostDrive::stat(const DrivePath& path) const {
    try {
        const OwnedFd dir = walk(path, path.empty() ? 0 : path.size() - 1);
        struct stat st;
        if (path.empty()) return ::fstat(dir.get(), &st) == 0 ? std::optional(entryFor("", st)) : std::nullopt;
        const auto hostName = findHostNameAt(dir.get(), path.back(), Reach::AnyEntry);
        if (!hostName || ::fstatat(dir.get(), hostName->c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
        return entryFor(shownName(*hostName), st);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::vector<Entry> HostDrive::list(const DrivePath& dir) const { return entries(dir, true); }
std::vector<Entry> HostDrive::listNames(const DrivePath& dir) const { return entries(dir, false); }

std::vector<Entry> HostDrive::entries(const DrivePath& dir, bool withSizes) const {
    const OwnedFd fd = walk(dir, dir.size());
    std::vector<Entry> found;
    const auto keep = [&](const WalkEntry& e) {
        found.push_back({std::string(e.name), e.directory, e.symlink, e.size});
        return true;
    };
    if (withSizes)
        readLookedUpEntries(fd.get(), dosPathText(0, dir), keep);
    else
        readNames(fd.get(), dosPathText(0, dir), keep);
    return found;
}

void HostDrive::forEachName(const DrivePath& dir, const std::function<bool(const WalkEntry&)>& each) const {
    const OwnedFd fd = walk(dir, dir.size());
    readNames(fd.get(), dosPathText(0, dir), each);
}

std::unique_ptr<OpenDirectory> HostDrive::openDirectory(const DrivePath& dir) const {
    return std::make_unique<HostOpenDirectory>(walk(dir, dir.size()), dir.empty() ? std::string() : dosPathText(0, dir),
                                               std::make_shared<HostReadAhead>(readAhead_));
}

std::unique_ptr<Reader> HostDrive::openRead(const DrivePath& file) const {
    const std::string name = dosPathText(0, file);
    if (file.empty()) throwSystemError(op::read(), name, EISDIR);
    const OwnedFd dir = walk(file, file.size() - 1);
    return openFileAt(dir.get(), file.back(), name);
}

std::unique_ptr<FileSeries> HostDrive::openSeries() const { return std::make_unique<HostFileSeries>(root_); }

std::unique_ptr<Writer> HostDrive::create(const DrivePath& file) {
    return createHostFile(hostPath(file), dosPathText(0, file));
}

void HostDrive::removeStaleTemporaries(const DrivePath& dir) { dos::removeStaleTemporaries(hostPath(dir)); }

void HostDrive::makeDirectory(const DrivePath& dir) {
    if (::mkdir(hostPath(dir).c_str(), 0755) != 0) throwSystemError(op::create(), dosPathText(0, dir), errno);
}

void HostDrive::remove(const DrivePath& file) {
    if (::unlink(hostPath(file).c_str()) != 0) throwSystemError(op::remove(), dosPathText(0, file), errno);
}

std::uint64_t HostDrive::freeBytes() const {
    struct statvfs vfs;
    if (::statvfs(root_.c_str(), &vfs) != 0) return 0;
    return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

std::uint64_t HostDrive::totalBytes() const {
    struct statvfs vfs;
    if (::statvfs(root_.c_str(), &vfs) != 0) return 0;
    return static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
}

}  // namespace dos
