#include "dos/host_drive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/host_directory.h"
#include "dos/host_names.h"
#include "dos/path.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

bool lstatOk(const fs::path& path, struct stat& st) { return ::lstat(path.c_str(), &st) == 0; }

Entry entryFor(std::string name, const struct stat& st, int dirFd, const char* hostName) {
    Entry entry{std::move(name), S_ISDIR(st.st_mode), S_ISLNK(st.st_mode), 0};
    if (S_ISREG(st.st_mode)) entry.size = static_cast<std::uint64_t>(st.st_size);
    struct stat target;
    if (entry.symlink && ::fstatat(dirFd, hostName, &target, 0) == 0 && S_ISREG(target.st_mode))
        entry.size = static_cast<std::uint64_t>(target.st_size);
    return entry;
}

}  // namespace

HostDrive::HostDrive(fs::path root) : root_(std::move(root)) {}

fs::path HostDrive::directPath(const DrivePath& path) const {
    fs::path host = root_;
    for (const auto& component : path) host /= cp437ToUtf8(component);
    return host;
}

fs::path HostDrive::hostPath(const DrivePath& path) const {
    fs::path host = directPath(path);
    struct stat st;
    if (path.empty() || lstatOk(host, st)) return host;
    host = root_;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto found = findHostName(host, path[i]);
        if (!found) {
            for (; i < path.size(); ++i) host /= cp437ToUtf8(path[i]);
            break;
        }
        host /= *found;
    }
    return host;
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
    const fs::path host = hostPath(path);
    struct stat st;
    if (!lstatOk(host, st)) return std::nullopt;
    const std::string name = path.empty() ? std::string() : utf8ToCp437(host.filename().string());
    return entryFor(name, st, AT_FDCWD, host.c_str());
}

std::vector<Entry> HostDrive::list(const DrivePath& dir) const { return entries(dir, true); }
std::vector<Entry> HostDrive::listNames(const DrivePath& dir) const { return entries(dir, false); }

std::vector<Entry> HostDrive::entries(const DrivePath& dir, bool withSizes) const {
    // The direct spelling first; only when that is missing the names are looked up.
    auto open = std::make_unique<HostDirectory>(directPath(dir));
    const int error = open->openError();
    if (error == ENOENT || error == ENOTDIR) open = std::make_unique<HostDirectory>(hostPath(dir));
    if (!open->isOpen()) throwSystemError(op::read(), dosPathText(0, dir), open->openError());
    HostDirectory& entries = *open;
    std::vector<Entry> found;
    while (const dirent* d = entries.next()) {
        std::string name = utf8ToCp437(d->d_name);
        struct stat st;
        if (!withSizes && d->d_type != DT_UNKNOWN) {
            found.push_back({std::move(name), d->d_type == DT_DIR, d->d_type == DT_LNK, 0});
        } else if (::fstatat(entries.fd(), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            found.push_back(entryFor(std::move(name), st, entries.fd(), d->d_name));
        }
    }
    if (errno != 0) throwSystemError(op::read(), dosPathText(0, dir), errno);
    return found;
}

std::unique_ptr<Reader> HostDrive::openRead(const DrivePath& file) const {
    return openHostFile(hostPath(file), dosPathText(0, file));
}

std::unique_ptr<Writer> HostDrive::create(const DrivePath& file) {
    return createHostFile(hostPath(file), dosPathText(0, file));
}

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
