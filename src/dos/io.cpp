#include "dos/io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/host_directory.h"
#include "dos/host_names.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

constexpr std::size_t kWriteBuffer = 256 * 1024;
// What startWriteback() hands on at least at once: fewer calls, pieces the disc writes well.
constexpr std::uint64_t kWritebackStep = 8 * 1024 * 1024;
constexpr mode_t kNewFileMode = 0644;  // minus the umask; never writable by others

class HostReader : public Reader {
public:
    HostReader(int fd, std::uint64_t size, std::string name) : fd_(fd), size_(size), name_(std::move(name)) {}
    ~HostReader() override { ::close(fd_); }

    std::size_t read(char* buffer, std::size_t n) override {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, n);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) throwSystemError(op::read(), name_, errno);
        }
    }
    std::uint64_t size() const override { return size_; }
    bool seek(std::uint64_t offset) override {
        if (offset > std::uint64_t(INT64_MAX)) return false;
        if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) throwSystemError(op::read(), name_, errno);
        return true;
    }
    int hostDescriptor() const override { return fd_; }
    std::optional<disc::HostBytes> hostBytes() const override { return disc::HostBytes{fd_, 0}; }

private:
    int fd_;
    std::uint64_t size_;
    std::string name_;
};

// temporaryOwner() expects the process id and a dash right behind this prefix, so the two must
// change together.
constexpr std::string_view kTemporaryPrefix = ".cdarchiv-tmp-";

// A few random bytes from the kernel; std::random_device would first ask the processor
// whether it has a random number instruction, which is slow in a virtual machine.
unsigned randomSeed() {
    unsigned seed = 0;
    // Without GRND_NONBLOCK the call could wait for the kernel's pool early after boot; the
    // process id serves instead.
    if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed)) seed = static_cast<unsigned>(::getpid());
    return seed;
}

// A name no DOS file can have (it starts with a dot), unique in the directory.
std::string temporaryName() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = randomSeed();
    return std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" + std::to_string(seed) + "-" + std::to_string(counter++);
}

// write() may take fewer bytes than asked, so the rest is offered again. On false, errno still
// holds the cause for the caller.
bool writeAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t done = ::write(fd, data, n);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

class HostWriter : public Writer {
public:
    HostWriter(fs::path target, std::string name) : target_(std::move(target)), name_(std::move(name)) {
        mode_t mode = kNewFileMode;
        struct stat st;
        replacing_ = ::stat(target_.c_str(), &st) == 0;
        if (replacing_) {
            if (S_ISDIR(st.st_mode)) throwSystemError(op::write(), name_, EISDIR);
            // No write permission bit is the read-only attribute, also for a program run as root.
            if ((st.st_mode & 0222) == 0) throwSystemError(op::write(), name_, EACCES);
            if (::access(target_.c_str(), W_OK) != 0) throwSystemError(op::write(), name_, errno);
            mode = st.st_mode & 0777 & ~static_cast<mode_t>(S_IWOTH);
        }
        const fs::path dir = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
        for (int attempt = 0; fd_ < 0; ++attempt) {
            temporary_ = dir / temporaryName();
            fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ < 0 && (errno != EEXIST || attempt > 100)) throwSystemError(op::create(), name_, errno);
        }
        if (replacing_) ::fchmod(fd_, mode);  // a replaced file keeps its permissions
        buffer_.reserve(kWriteBuffer);
    }

    ~HostWriter() override { discard(); }

    // Bytes as many as the buffer holds, or more, go straight to the file.
    void write(const char* data, std::size_t n) override {
        // With 200 KiB held, another 100 KiB first empties the buffer and is then held itself. A
        // large piece also flushes first, which keeps the bytes in order.
        if (buffer_.size() + n > kWriteBuffer || n >= kWriteBuffer) {
            flush();
            if (n >= kWriteBuffer) {
                put(data, n);
                return;
            }
        }
        buffer_.insert(buffer_.end(), data, data + n);
    }

    bool copyFrom(Reader& source, std::uint64_t offset, std::uint64_t n) override {
        const auto in = source.hostBytes();
        if (!in || fd_ < 0 || !kernelCopy_) return false;
        flush();
        std::uint64_t done = 0;
        while (done < n) {
            loff_t from = static_cast<loff_t>(in->offset + offset + done);
            const ssize_t got = ::copy_file_range(in->fd, &from, fd_, nullptr, static_cast<std::size_t>(n - done), 0);
            if (got > 0) {
                done += static_cast<std::uint64_t>(got);
                onFile_ += static_cast<std::uint64_t>(got);
            } else if (got == 0) {
                fail(EIO);  // the source is shorter than it said
            } else if (errno == EINTR) {
                continue;
            } else if (done == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                kernelCopy_ = false;  // these file systems cannot: read and write instead
                return false;
            } else {
                fail(errno);
            }
        }
        return true;
    }

    void truncate(std::uint64_t n) override {
        flush();
        if (::ftruncate(fd_, static_cast<off_t>(n)) != 0 || ::lseek(fd_, static_cast<off_t>(n), SEEK_SET) < 0) fail(errno);
        onFile_ = n;
        handedOn_ = std::min(handedOn_, n);
    }

    // A file system starts writing a file that replaces another out to the disc at the
    // rename (ext4 and btrfs do, so that a crash leaves the old file or the new one, never
    // an empty one); the rename waits while it hands that on, and frees the old file's
    // blocks only after. Begun piece by piece, that writing overlaps the copy. A new file
    // has no such wait and is left to the page cache. Only a hint: a file system that
    // cannot start it early still writes the file, so its failure is ignored.
    void startWriteback() override {
        if (!replacing_ || fd_ < 0 || onFile_ - handedOn_ < kWritebackStep) return;
        ::sync_file_range(fd_, static_cast<off_t>(handedOn_), static_cast<off_t>(onFile_ - handedOn_), SYNC_FILE_RANGE_WRITE);
        handedOn_ = onFile_;
    }

    void flush() override {
        put(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

    void commit() override {
        flush();
        const int fd = fd_;
        // Reset before the close is checked, so that fail() does not close the descriptor again.
        // Closing comes before the rename, so an error it reports leaves the old target in place.
        fd_ = -1;
        if (::close(fd) != 0) fail(errno);
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno, op::rename());
        temporary_.clear();
    }

private:
    void put(const char* data, std::size_t n) {
        if (fd_ < 0) throwSystemError(op::write(), name_, EBADF);
        if (!writeAll(fd_, data, n)) fail(errno);
        onFile_ += n;
    }

    // The error number comes in by value because close() and unlink() in discard() may change
    // errno.
    [[noreturn]] void fail(int errnoValue, const std::string& operation = op::write()) {
        discard();
        throwSystemError(operation, name_, errnoValue);
    }

    void discard() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
        temporary_.clear();
    }

    fs::path target_;
    std::string name_;
    fs::path temporary_;
    int fd_ = -1;
    std::vector<char> buffer_;
    bool kernelCopy_ = true;
    bool replacing_ = false;
    std::uint64_t onFile_ = 0;    // bytes written to the file
    std::uint64_t handedOn_ = 0;  // of them, those whose writeback has been started
};

}  // namespace

std::size_t MemoryReader::read(char* buffer, std::size_t n) {
    // pos_ never passes the end of the text, so at the end, or with an empty text, this is 0.
    const std::size_t got = std::min(n, text_.size() - pos_);
    text_.copy(buffer, got, pos_);
    pos_ += got;
    return got;
}

namespace {

constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// A reader for a freshly opened descriptor, when it is a regular file. O_NONBLOCK, which let
// a FIFO open without waiting for a writer, is taken back for the reads.
std::unique_ptr<Reader> readerFor(int fd, const std::string& name) {
    if (fd < 0) {
        if (errno == ELOOP) throw Error(op::read(), name, cp437("Verknüpfung, wird nicht verfolgt"), ELOOP);
        throwSystemError(op::read(), name, errno);
    }
    // Closes the descriptor when a check below throws.
    OwnedFd owned(fd);
    struct stat st;
    // Asks the descriptor, not the path, so the answer holds for the very file that was opened.
    if (::fstat(fd, &st) != 0) throwSystemError(op::read(), name, errno);
    if (S_ISDIR(st.st_mode)) throwSystemError(op::read(), name, EISDIR);
    if (!S_ISREG(st.st_mode)) throw Error(op::read(), name, cp437("Keine gewöhnliche Datei"), EINVAL);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) throwSystemError(op::read(), name, errno);
    return std::make_unique<HostReader>(owned.release(), static_cast<std::uint64_t>(st.st_size), name);
}

}  // namespace

std::unique_ptr<Reader> openHostFile(const fs::path& file, const std::string& name) {
    return readerFor(::open(existingSpelling(file).c_str(), kReadFlags), name);
}

std::unique_ptr<Reader> openHostFileNoLink(const fs::path& file, const std::string& name) {
    return readerFor(::open(existingSpelling(file).c_str(), kReadFlags | O_NOFOLLOW), name);
}

std::uint64_t hostFileSizeNoLink(const fs::path& file) {
    struct stat st;
    if (::lstat(existingSpelling(file).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

// hostName is taken as spelled, without existingSpelling(); the caller has to find the right entry
// first.
std::unique_ptr<Reader> openHostFileAt(int dirFd, const std::string& hostName, const std::string& name) {
    return readerFor(::openat(dirFd, hostName.c_str(), kReadFlags | O_NOFOLLOW), name);
}

std::unique_ptr<Writer> createHostFile(const fs::path& file, const std::string& name) {
    return std::make_unique<HostWriter>(existingSpelling(file), name);
}

}  // namespace dos

namespace dos {

void appendHostFile(const fs::path& file, const std::string& name, std::string_view bytes) {
    const fs::path path = existingSpelling(file);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kNewFileMode);
    if (fd < 0) throwSystemError(op::write(), name, errno);
    // The write error is saved before close() can overwrite errno, and takes precedence over an
    // error from closing.
    int error = writeAll(fd, bytes.data(), bytes.size()) ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) throwSystemError(op::write(), name, error);
}

namespace {

// The writer's process id in a temporary name, 0 when the name is none of ours.
pid_t temporaryOwner(std::string_view name) {
    if (name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix) return 0;
    pid_t pid = 0;
    for (char ch : name.substr(kTemporaryPrefix.size())) {
        if (ch == '-') return pid;
        // The bound is tested before multiplying: from at most 10,000,000 the next value is at
        // most 100,000,009, which fits. A prefix followed by "1234-5-0" yields 1234; without a
        // closing dash the result is 0.
        if (ch < '0' || ch > '9' || pid > 10'000'000) return 0;
        pid = pid * 10 + (ch - '0');
    }
    return 0;
}

// Signal 0 only tests for the process. EPERM means it exists under another user, so it counts as
// running.
bool processEnded(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

void removeStaleTemporaries(const std::filesystem::path& dir) {
    // Names are gathered first and removed after the walk, as deleting entries while reading a
    // directory can disturb the listing.
    std::vector<std::string> stale;
    HostDirectory entries(dir);
    if (!entries.isOpen()) return;
    while (const dirent* entry = entries.next()) {
        const pid_t owner = temporaryOwner(entry->d_name);
        // Owner 0 must not reach kill(), where it would mean the caller's own process group.
        if (owner > 0 && processEnded(owner)) stale.emplace_back(entry->d_name);
    }
    for (const auto& name : stale) ::unlink((dir / name).c_str());
}

}  // namespace dos
