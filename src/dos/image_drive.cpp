#include "dos/image_drive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <cdio/bytesex.h>
#include <cdio/iso9660.h>
#include <cdio/logging.h>

#include "dos/cp437.h"
#include "dos/errors.h"

namespace dos {

namespace {

// The library reports damaged images on stderr, which would scribble over the screen; its
// failures reach us as return values anyway.
void ignoreLibraryMessages(cdio_log_level_t, const char[]) {}

ImageDrive::FileIdentity identityOf(const struct stat& st) {
    return ImageDrive::FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size),
                                    std::int64_t(st.st_mtim.tv_sec), std::int64_t(st.st_mtim.tv_nsec)};
}

std::optional<ImageDrive::FileIdentity> identityOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return identityOf(st);
}

// "\GAMES\DOOM.ZIP": the name a failure is reported under.
std::string dosName(const DrivePath& path) {
    if (path.empty()) return "\\";
    std::string name;
    for (const auto& component : path) name += "\\" + component;
    return name;
}

// A directory is told apart from others by the block its records start at.
std::uint64_t nodeOf(const IsoExtent& directory) { return std::uint64_t(directory.block) + 1; }

Entry toEntry(const IsoEntry& e) {
    return Entry{e.name, e.directory, e.symlink, e.directory ? 0 : e.extent.size, e.directory ? nodeOf(e.extent) : 0};
}

bool isAscii(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// The open image. The library recognises the volume and its descriptors; the blocks are read
// with pread on our own descriptor, since the library's stream reads 128 KiB on every seek.
class ImageDrive::Volume {
public:
    static std::shared_ptr<Volume> open(const std::filesystem::path& image);
    ~Volume() { ::close(fd_); }
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;

    const FileIdentity& identity() const { return identity_; }
    const IsoExtent& root() const { return root_; }
    const IsoDirectoryReader& directories() const { return *directories_; }
    bool readBlocks(std::uint32_t block, std::uint32_t count, char* buffer) const {
        return readBytes(std::uint64_t(block) * isoBlockSize, std::size_t(count) * isoBlockSize, buffer);
    }
    // Any run of bytes of the image; false when the image ends before.
    bool readBytes(std::uint64_t at, std::size_t n, char* buffer) const;

private:
    Volume(int fd, const FileIdentity& identity) : fd_(fd), identity_(identity) {}
    bool readVolumeDescriptors(const std::filesystem::path& image);
    bool chooseTree(iso9660_t* iso);

    int fd_;
    FileIdentity identity_;
    IsoExtent root_;
    std::optional<IsoDirectoryReader> directories_;
};

std::shared_ptr<ImageDrive::Volume> ImageDrive::Volume::open(const std::filesystem::path& image) {
    int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::shared_ptr<Volume> volume(new Volume(fd, identityOf(st)));
    if (!volume->readVolumeDescriptors(image)) return nullptr;
    return volume;
}

bool ImageDrive::Volume::readBytes(std::uint64_t from, std::size_t wanted, char* buffer) const {
    if (from > std::uint64_t(std::numeric_limits<off_t>::max()) - wanted) return false;
    auto at = off_t(from);
    while (wanted > 0) {
        ssize_t n = ::pread(fd_, buffer, wanted, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buffer += n;
        at += n;
        wanted -= std::size_t(n);
    }
    return true;
}

bool ImageDrive::Volume::readVolumeDescriptors(const std::filesystem::path& image) {
    static const bool silenced = (cdio_log_set_handler(ignoreLibraryMessages), true);
    (void)silenced;
    // Through our descriptor, so the library reads the very file we read (by its path only
    // where /proc is missing).
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    iso9660_t* iso = iso9660_open_ext(self.c_str(), ISO_EXTENSION_ALL);
    if (!iso) iso = iso9660_open_ext(image.c_str(), ISO_EXTENSION_ALL);
    if (!iso) return false;
    const bool chosen = chooseTree(iso);
    iso9660_close(iso);
    char first[isoBlockSize];
    return chosen && readBlocks(root_.block, 1, first);
}

// Picks the directory tree with the best names: the primary tree when it carries Rock
// Ridge, else the Joliet tree, else the primary tree with its plain names.
bool ImageDrive::Volume::chooseTree(iso9660_t* iso) {
    iso9660_pvd_t pvd;
    if (!iso9660_ifs_read_pvd(iso, &pvd) || from_723(pvd.logical_block_size) != isoBlockSize) return false;
    // The root's record is 34 bytes: the 33-byte record head and its one-byte name.
    auto primaryRoot = isoRecordExtent(reinterpret_cast<const unsigned char*>(&pvd.root_directory_record), 34);
    if (!primaryRoot) return false;

    IsoBlockSource source = [this](std::uint32_t block, std::uint32_t count, char* buffer) {
        return readBlocks(block, count, buffer);
    };
    root_ = *primaryRoot;
    IsoNames names = IsoNames::plain;
    unsigned suspSkip = 0;
    if (auto skip = isoRockRidgeSkip(source, root_)) {
        names = IsoNames::rockRidge;
        suspSkip = *skip;
    } else if (iso9660_ifs_get_joliet_level(iso) > 0) {
        if (iso9660_stat_t* jolietRoot = iso9660_ifs_stat(iso, "/")) {
            root_ = {std::uint32_t(jolietRoot->lsn), jolietRoot->size};
            names = IsoNames::joliet;
            iso9660_stat_free(jolietRoot);
        }
    }
    directories_.emplace(std::move(source), names, suspSkip);
    return true;
}

namespace {

// A file of the image, read in runs of whole blocks through one buffer.
class ImageReader : public Reader {
public:
    ImageReader(std::shared_ptr<const ImageDrive::Volume> volume, const IsoExtent& extent, std::string name)
        : volume_(std::move(volume)), extent_(extent), name_(std::move(name)) {}

    std::size_t read(char* buffer, std::size_t n) override {
        if (position_ >= extent_.size || n == 0) return 0;
        if (bufferAt_ == bufferEnd_ && n >= buffer_.size()) return readDirectly(buffer, n);
        if (bufferAt_ == bufferEnd_) refill();
        const std::size_t count = std::min<std::uint64_t>({n, bufferEnd_ - bufferAt_, extent_.size - position_});
        std::memcpy(buffer, buffer_.data() + bufferAt_, count);
        bufferAt_ += count;
        position_ += count;
        return count;
    }
    std::uint64_t size() const override { return extent_.size; }
    // The buffer is refilled from the block holding the new position.
    bool seek(std::uint64_t offset) override {
        offset = std::min(offset, extent_.size);
        position_ = offset - offset % isoBlockSize;
        bufferAt_ = bufferEnd_ = 0;
        if (position_ == offset) return true;
        refill();
        bufferAt_ = std::size_t(offset - position_);
        position_ = offset;
        return true;
    }

private:
    static constexpr std::uint32_t blocksPerRead = 32;

    // A large read goes from the image straight into the caller's buffer.
    std::size_t readDirectly(char* buffer, std::size_t n) {
        const auto count = std::size_t(std::min<std::uint64_t>(n, extent_.size - position_));
        if (!volume_->readBytes(std::uint64_t(extent_.block) * isoBlockSize + position_, count, buffer))
            throwSystemError(op::read(), name_, EIO);
        position_ += count;
        return count;
    }

    void refill() {
        const std::uint64_t first = position_ / isoBlockSize;
        const std::uint64_t remaining = (extent_.size + isoBlockSize - 1) / isoBlockSize - first;
        const auto count = std::uint32_t(std::min<std::uint64_t>(remaining, blocksPerRead));
        const std::uint64_t block = extent_.block + first;
        if (block + count > std::uint64_t(UINT32_MAX) + 1 || !volume_->readBlocks(std::uint32_t(block), count, buffer_.data()))
            throwSystemError(op::read(), name_, EIO);
        bufferAt_ = 0;
        bufferEnd_ = std::size_t(count) * isoBlockSize;
    }

    std::shared_ptr<const ImageDrive::Volume> volume_;  // kept open while the file is read
    IsoExtent extent_;
    std::string name_;
    std::vector<char> buffer_ = std::vector<char>(std::size_t(blocksPerRead) * isoBlockSize);
    std::size_t bufferAt_ = 0;
    std::size_t bufferEnd_ = 0;
    std::uint64_t position_ = 0;
};

}  // namespace

ImageDrive::ImageDrive(std::filesystem::path image) : image_(std::move(image)) {}
ImageDrive::~ImageDrive() = default;

// The open image. Whether another file has been put at the path (a disc change) is looked
// at when the drive is asked whether it is ready, as everything above does before it goes
// to a drive, and whenever no image is open; a walk over the tree in between sees one disc.
std::shared_ptr<ImageDrive::Volume> ImageDrive::volume(bool lookForChange) const {
    if (volume_ && !lookForChange) return volume_;
    const auto identity = identityOf(image_);
    if (volume_ && identity && volume_->identity() == *identity) return volume_;
    if (!volume_ && identity && failed_ == identity) return nullptr;
    volume_.reset();
    failed_.reset();
    path_.clear();
    listings_.clear();
    if (!identity) return nullptr;
    volume_ = Volume::open(image_);
    if (!volume_) failed_ = identity;
    return volume_;
}

std::shared_ptr<ImageDrive::Volume> ImageDrive::volumeOrThrow(const DrivePath& path) const {
    auto open = volume();
    if (!open) throwSystemError(op::read(), dosName(path), ENOMEDIUM);
    return open;
}

bool ImageDrive::ready() const { return volume(true) != nullptr; }

std::uint64_t ImageDrive::totalBytes() const {
    auto open = volume();
    return open ? open->identity().size : 0;
}

// Goes down from where the path looked up last and this one part; each directory on the
// way is found in its parent's listing.
std::optional<IsoExtent> ImageDrive::findDirectory(const Volume& volume, const DrivePath& dir) const {
    if (path_.empty()) path_.push_back({"", volume.root()});
    std::size_t same = 0;
    while (same < dir.size() && same + 1 < path_.size() && path_[same + 1].name == dir[same]) ++same;
    path_.resize(same + 1);
    for (std::size_t depth = same; depth < dir.size(); ++depth) {
        const DrivePath parent(dir.begin(), dir.begin() + std::ptrdiff_t(depth));
        const auto above = listing(volume, parent, path_.back().extent);
        const IsoEntry* child = above->findDirectory(dir[depth]);
        if (!child) return std::nullopt;
        path_.push_back({dir[depth], child->extent});
    }
    return path_.back().extent;
}

// The entries of a directory with code page 437 names, from the cache when read lately.
// A subdirectory may lead back to a directory above it or to one met elsewhere (only a
// damaged image has one): it is listed as it stands, and walks tell it by its node.
std::shared_ptr<const ImageListing> ImageDrive::listing(const Volume& volume, const DrivePath& dir,
                                                        const IsoExtent& extent) const {
    if (auto cached = listings_.find(extent)) return cached;
    auto entries = volume.directories().read(extent);
    if (!entries) throwSystemError(op::read(), dosName(dir), EIO);
    for (auto& e : *entries)
        if (!isAscii(e.name)) e.name = utf8ToCp437(e.name);
    auto read = std::make_shared<const ImageListing>(std::move(*entries));
    listings_.add(extent, read);
    return read;
}

std::optional<IsoEntry> ImageDrive::findEntry(const Volume& volume, const DrivePath& path) const {
    const DrivePath parentPath(path.begin(), path.end() - 1);
    const auto parent = findDirectory(volume, parentPath);
    if (!parent) return std::nullopt;
    const IsoEntry* entry = listing(volume, parentPath, *parent)->find(path.back());
    if (!entry) return std::nullopt;
    return *entry;
}

std::optional<Entry> ImageDrive::stat(const DrivePath& path) const {
    auto open = volume();
    if (!open) return std::nullopt;
    if (path.empty()) return Entry{"", true, false, 0, nodeOf(open->root())};
    try {
        auto entry = findEntry(*open, path);
        if (!entry) return std::nullopt;
        return toEntry(*entry);
    } catch (const Error&) {
        return std::nullopt;  // a damaged directory on the way: nothing to be found there
    }
}

std::vector<Entry> ImageDrive::list(const DrivePath& dir) const {
    auto open = volumeOrThrow(dir);
    auto found = findDirectory(*open, dir);
    if (!found) throwSystemError(op::read(), dosName(dir), ENOENT);
    const auto entries = listing(*open, dir, *found);
    std::vector<Entry> result;
    result.reserve(entries->entries().size());
    for (const auto& e : entries->entries()) result.push_back(toEntry(e));
    return result;
}

std::unique_ptr<Reader> ImageDrive::openRead(const DrivePath& file) const {
    auto open = volumeOrThrow(file);
    auto entry = file.empty() ? std::nullopt : findEntry(*open, file);
    if (!entry) throwSystemError(op::read(), dosName(file), ENOENT);
    if (entry->directory) throwSystemError(op::read(), dosName(file), EISDIR);
    if (entry->symlink || !entry->readable) throwSystemError(op::read(), dosName(file), EIO);
    return std::make_unique<ImageReader>(open, entry->extent, dosName(file));
}

std::unique_ptr<Writer> ImageDrive::create(const DrivePath& file) { throwSystemError(op::write(), dosName(file), EROFS); }
void ImageDrive::makeDirectory(const DrivePath& dir) { throwSystemError(op::create(), dosName(dir), EROFS); }
void ImageDrive::remove(const DrivePath& file) { throwSystemError(op::remove(), dosName(file), EROFS); }

}  // namespace dos
