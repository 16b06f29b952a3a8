#include "dos/image_drive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <limits>
#include <string_view>

#include <cdio/bytesex.h>
#include <cdio/cdio.h>
#include <cdio/iso9660.h>
#include <cdio/logging.h>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/host_names.h"

namespace dos {

namespace {

// The library reports damaged images on stderr, which would scribble over the screen; its
// failures reach us as return values anyway.
void ignoreLibraryMessages(cdio_log_level_t, const char[]) {}

ImageDrive::FileIdentity identityOf(const struct stat& st) {
    return ImageDrive::FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size),
                                    std::int64_t(st.st_mtim.tv_sec), std::int64_t(st.st_mtim.tv_nsec), S_ISBLK(st.st_mode)};
}

// What a mapped path holds: an ISO 9660 image file, a cue sheet with its BIN files, a Nero
// image, or the device of an optical drive.
enum class DiscKind { isoFile, cueSheet, nero, device };

std::optional<DiscKind> kindOf(const std::filesystem::path& path, const struct stat& st) {
    if (S_ISBLK(st.st_mode)) return DiscKind::device;
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    std::string extension = path.extension().string();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".cue") return DiscKind::cueSheet;
    if (extension == ".nrg") return DiscKind::nero;
    return DiscKind::isoFile;
}

std::optional<ImageDrive::FileIdentity> identityOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !kindOf(file, st)) return std::nullopt;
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
std::uint64_t nodeOf(const disc::IsoExtent& directory) { return std::uint64_t(directory.block) + 1; }

Entry toEntry(const disc::IsoEntry& e, std::string name) {
    return Entry{std::move(name), e.directory, e.symlink, e.directory ? 0 : e.extent.size, e.directory ? nodeOf(e.extent) : 0};
}
Entry toEntry(const disc::IsoEntry& e) { return toEntry(e, e.name); }


// A cue sheet checked before the library reads it. It may name only files beside it, and
// those must be regular files: no path, no link, no device or FIFO that would hang the
// drive. A first track of MODE1/2048 sectors is a plain image file, read as one.
struct CueSheet {
    std::filesystem::path firstFile;
    bool plainFirstTrack = false;
};

std::optional<CueSheet> checkCueSheet(const std::filesystem::path& cue) {
    constexpr std::size_t longestSheet = 64 * 1024;
    int fd = ::open(cue.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::string sheet(longestSheet + 1, '\0');
    const ssize_t got = ::read(fd, sheet.data(), sheet.size());
    ::close(fd);
    if (got < 0 || std::size_t(got) > longestSheet) return std::nullopt;
    sheet.resize(std::size_t(got));

    std::optional<CueSheet> checked;
    bool trackSeen = false;
    const auto keyword = [](std::string_view& line, std::string_view word) {
        if (line.size() <= word.size() || (line[word.size()] != ' ' && line[word.size()] != '\t')) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(line[i])) != word[i]) return false;
        line.remove_prefix(word.size());
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        return true;
    };
    for (std::size_t at = 0; at < sheet.size();) {
        std::size_t end = sheet.find_first_of("\r\n", at);
        if (end == std::string::npos) end = sheet.size();
        std::string_view line(sheet.data() + at, end - at);
        at = end + 1;
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        if (keyword(line, "FILE")) {
            std::string_view name;
            if (!line.empty() && line[0] == '"') {
                const auto close = line.find('"', 1);
                if (close == std::string_view::npos) return std::nullopt;
                name = line.substr(1, close - 1);
            } else {
                name = line.substr(0, line.find_first_of(" \t"));
            }
            if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return std::nullopt;
            const auto file = cue.parent_path() / std::string(name);
            struct stat st {};
            if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
            if (!checked) checked = CueSheet{file, false};
        } else if (keyword(line, "TRACK") && checked && !trackSeen) {
            trackSeen = true;
            std::string mode(line.substr(line.find_first_of(" \t") == std::string_view::npos ? line.size() : line.find_first_of(" \t")));
            mode.erase(0, std::min(mode.find_first_not_of(" \t"), mode.size()));
            mode.erase(std::min(mode.find_last_not_of(" \t") + 1, mode.size()));
            checked->plainFirstTrack = mode == "MODE1/2048";
        }
    }
    return checked;
}

// A Nero image's chunk list, checked before the library reads it: the footer points into
// the file, and every chunk up to "END!" lies whole within it.
bool neroChunksAreWhole(const std::filesystem::path& image) {
    int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    const auto readAt = [fd](std::uint64_t at, std::size_t n, unsigned char* out) {
        return ::pread(fd, out, n, off_t(at)) == ssize_t(n);
    };
    const auto bigEndian = [](const unsigned char* p, int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
        return v;
    };
    bool whole = false;
    unsigned char footer[12];
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 12 && readAt(std::uint64_t(st.st_size) - 12, 12, footer)) {
        const std::uint64_t size = std::uint64_t(st.st_size);
        std::uint64_t at = 0, end = 0;
        if (std::memcmp(footer, "NER5", 4) == 0) {
            at = bigEndian(footer + 4, 8);
            end = size - 12;
        } else if (std::memcmp(footer + 4, "NERO", 4) == 0) {
            at = bigEndian(footer + 8, 4);
            end = size - 8;
        }
        for (int chunks = 0; chunks < 4096 && end != 0 && at + 8 <= end; ++chunks) {
            unsigned char head[8];
            if (!readAt(at, 8, head)) break;
            if (std::memcmp(head, "END!", 4) == 0) {
                whole = true;
                break;
            }
            at += 8 + bigEndian(head + 4, 4);
        }
    }
    ::close(fd);
    return whole;
}

// The first track that holds data (mode 1 or mode 2 form 1); false when the disc has none.
bool hasDataTrack(CdIo_t* cdio) {
    const track_t first = cdio_get_first_track_num(cdio), count = cdio_get_num_tracks(cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK) return false;
    for (track_t track = first; track < first + count; ++track) {
        const track_format_t format = cdio_get_track_format(cdio, track);
        if (format == TRACK_FORMAT_DATA || format == TRACK_FORMAT_XA) return true;
    }
    return false;
}

}  // namespace

// The open image. The library recognises the volume and its descriptors. An ISO image file
// is read with pread on our own descriptor, since the library's stream reads 128 KiB on
// every seek; BIN/CUE sheets, Nero images and optical drives are read through the library's
// drivers, which take the 2048 data bytes out of each sector whatever its mode.
class ImageDrive::Volume {
public:
    static std::shared_ptr<Volume> open(const std::filesystem::path& image);
    ~Volume() {
        if (fd_ >= 0) ::close(fd_);
        if (cdio_) cdio_destroy(cdio_);
    }
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;

    const FileIdentity& identity() const { return identity_; }
    const disc::IsoExtent& root() const { return root_; }
    const disc::IsoDirectoryReader& directories() const { return *directories_; }
    bool readBlocks(std::uint32_t block, std::uint32_t count, char* buffer) const;
    // Any run of bytes of the volume; false when it ends before.
    bool readBytes(std::uint64_t at, std::size_t n, char* buffer) const;
    // An optical drive whose disc has been changed or taken out since it was opened.
    bool discChanged() const { return kind_ == DiscKind::device && cdio_get_media_changed(cdio_) != 0; }

private:
    Volume(DiscKind kind, const FileIdentity& identity) : kind_(kind), identity_(identity) {}
    bool openIsoFile(const std::filesystem::path& image);
    bool openThroughLibrary(const std::filesystem::path& image);
    bool chooseTree(const iso9660_pvd_t& pvd, std::optional<disc::IsoExtent> jolietRoot);

    DiscKind kind_;
    int fd_ = -1;
    CdIo_t* cdio_ = nullptr;
    FileIdentity identity_;
    disc::IsoExtent root_;
    std::optional<disc::IsoDirectoryReader> directories_;
};

std::shared_ptr<ImageDrive::Volume> ImageDrive::Volume::open(const std::filesystem::path& image) {
    static const bool silenced = (cdio_log_set_handler(ignoreLibraryMessages), true);
    (void)silenced;
    struct stat st {};
    if (::stat(image.c_str(), &st) != 0) return nullptr;
    const auto kind = kindOf(image, st);
    if (!kind) return nullptr;
    std::shared_ptr<Volume> volume(new Volume(*kind, identityOf(st)));
    bool opened = false;
    if (*kind == DiscKind::isoFile) {
        opened = volume->openIsoFile(image);
        struct stat opening {};
        if (opened && ::fstat(volume->fd_, &opening) == 0) volume->identity_ = identityOf(opening);  // the file read
    } else if (*kind == DiscKind::cueSheet) {
        const auto sheet = checkCueSheet(image);
        if (sheet) opened = sheet->plainFirstTrack ? volume->openIsoFile(sheet->firstFile) : volume->openThroughLibrary(image);
    } else if (*kind == DiscKind::nero) {
        opened = neroChunksAreWhole(image) && volume->openThroughLibrary(image);
    } else {
        opened = volume->openThroughLibrary(image);
    }
    if (!opened) return nullptr;
    char first[disc::isoBlockSize];
    if (!volume->readBlocks(volume->root_.block, 1, first)) return nullptr;
    return volume;
}

bool ImageDrive::Volume::openIsoFile(const std::filesystem::path& image) {
    fd_ = ::open(image.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Through our descriptor, so the library reads the very file we read (by its path only
    // where /proc is missing).
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    iso9660_t* iso = iso9660_open_ext(self.c_str(), ISO_EXTENSION_ALL);
    if (!iso) iso = iso9660_open_ext(image.c_str(), ISO_EXTENSION_ALL);
    if (!iso) return false;
    iso9660_pvd_t pvd;
    bool chosen = iso9660_ifs_read_pvd(iso, &pvd);
    std::optional<disc::IsoExtent> jolietRoot;
    if (chosen && iso9660_ifs_get_joliet_level(iso) > 0) {
        if (iso9660_stat_t* root = iso9660_ifs_stat(iso, "/")) {
            jolietRoot = disc::IsoExtent{std::uint32_t(root->lsn), root->size};
            iso9660_stat_free(root);
        }
    }
    chosen = chosen && chooseTree(pvd, jolietRoot);
    iso9660_close(iso);
    return chosen;
}

bool ImageDrive::Volume::openThroughLibrary(const std::filesystem::path& image) {
    const driver_id_t driver = kind_ == DiscKind::cueSheet ? DRIVER_BINCUE : kind_ == DiscKind::nero ? DRIVER_NRG : DRIVER_DEVICE;
    cdio_ = cdio_open(image.c_str(), driver);
    if (!cdio_ || !hasDataTrack(cdio_) || !iso9660_fs_read_superblock(cdio_, ISO_EXTENSION_ALL)) return false;
    iso9660_pvd_t pvd;
    if (!iso9660_fs_read_pvd(cdio_, &pvd)) return false;
    std::optional<disc::IsoExtent> jolietRoot;
    if (cdio_get_joliet_level(cdio_) > 0) {
        if (iso9660_stat_t* root = iso9660_fs_stat(cdio_, "/")) {
            jolietRoot = disc::IsoExtent{std::uint32_t(root->lsn), root->size};
            iso9660_stat_free(root);
        }
    }
    return chooseTree(pvd, jolietRoot);
}

bool ImageDrive::Volume::readBlocks(std::uint32_t block, std::uint32_t count, char* buffer) const {
    if (fd_ >= 0) return readBytes(std::uint64_t(block) * disc::isoBlockSize, std::size_t(count) * disc::isoBlockSize, buffer);
    constexpr std::uint32_t blocksPerCall = 32;
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t part = std::min(count - done, blocksPerCall);
        if (std::uint64_t(block) + done + part > std::uint64_t(CDIO_INVALID_LSN) ||
            cdio_read_data_sectors(cdio_, buffer + std::size_t(done) * disc::isoBlockSize, lsn_t(block + done), disc::isoBlockSize, part) !=
                DRIVER_OP_SUCCESS)
            return false;
        done += part;
    }
    return true;
}

bool ImageDrive::Volume::readBytes(std::uint64_t from, std::size_t wanted, char* buffer) const {
    if (fd_ < 0) {
        // Whole blocks straight into the buffer, a part of one through a block of our own.
        while (wanted > 0) {
            const std::uint64_t block = from / disc::isoBlockSize, offset = from % disc::isoBlockSize;
            if (block > UINT32_MAX) return false;
            if (offset == 0 && wanted >= disc::isoBlockSize) {
                const auto count = std::uint32_t(std::min<std::uint64_t>(wanted / disc::isoBlockSize, 1024));
                if (!readBlocks(std::uint32_t(block), count, buffer)) return false;
                const std::size_t n = std::size_t(count) * disc::isoBlockSize;
                buffer += n, from += n, wanted -= n;
                continue;
            }
            char one[disc::isoBlockSize];
            if (!readBlocks(std::uint32_t(block), 1, one)) return false;
            const std::size_t n = std::min<std::size_t>(wanted, disc::isoBlockSize - offset);
            std::memcpy(buffer, one + offset, n);
            buffer += n, from += n, wanted -= n;
        }
        return true;
    }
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

// Picks the directory tree with the best names: the primary tree when it carries Rock
// Ridge, else the Joliet tree, else the primary tree with its plain names.
bool ImageDrive::Volume::chooseTree(const iso9660_pvd_t& pvd, std::optional<disc::IsoExtent> jolietRoot) {
    if (from_723(pvd.logical_block_size) != disc::isoBlockSize) return false;
    // The root's record is 34 bytes: the 33-byte record head and its one-byte name.
    auto primaryRoot = disc::isoRecordExtent(reinterpret_cast<const unsigned char*>(&pvd.root_directory_record), 34);
    if (!primaryRoot) return false;

    disc::IsoBlockSource source = [this](std::uint32_t block, std::uint32_t count, char* buffer) {
        return readBlocks(block, count, buffer);
    };
    root_ = *primaryRoot;
    disc::IsoNames names = disc::IsoNames::plain;
    unsigned suspSkip = 0;
    if (auto skip = disc::isoRockRidgeSkip(source, root_)) {
        names = disc::IsoNames::rockRidge;
        suspSkip = *skip;
    } else if (jolietRoot) {
        root_ = *jolietRoot;
        names = disc::IsoNames::joliet;
    }
    directories_.emplace(std::move(source), names, suspSkip);
    return true;
}

namespace {

// The entries of a directory of the disc with their names as shown (code page 437, '?'
// for what cannot stand in a listing line); null when it cannot be read. A subdirectory may lead back to a directory above it or to one met elsewhere (only
// a damaged image has one): it is listed as it stands, and walks tell it by its node.
std::optional<std::vector<disc::IsoEntry>> readImageDirectory(const ImageDrive::Volume& volume, const disc::IsoExtent& extent) {
    auto entries = volume.directories().read(extent);
    if (entries)
        for (auto& e : *entries) e.name = shownName(e.name);
    return entries;
}

// A file of the image, read in runs of whole blocks through one buffer.
class ImageReader : public Reader {
public:
    ImageReader(std::shared_ptr<const ImageDrive::Volume> volume, const disc::IsoExtent& extent, std::string name)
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
        position_ = offset - offset % disc::isoBlockSize;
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
        if (!volume_->readBytes(std::uint64_t(extent_.block) * disc::isoBlockSize + position_, count, buffer))
            throwSystemError(op::read(), name_, EIO);
        position_ += count;
        return count;
    }

    void refill() {
        const std::uint64_t first = position_ / disc::isoBlockSize;
        const std::uint64_t remaining = (extent_.size + disc::isoBlockSize - 1) / disc::isoBlockSize - first;
        const auto count = std::uint32_t(std::min<std::uint64_t>(remaining, blocksPerRead));
        const std::uint64_t block = extent_.block + first;
        if (block + count > std::uint64_t(UINT32_MAX) + 1 || !volume_->readBlocks(std::uint32_t(block), count, buffer_.data()))
            throwSystemError(op::read(), name_, EIO);
        bufferAt_ = 0;
        bufferEnd_ = std::size_t(count) * disc::isoBlockSize;
    }

    std::shared_ptr<const ImageDrive::Volume> volume_;  // kept open while the file is read
    disc::IsoExtent extent_;
    std::string name_;
    std::vector<char> buffer_ = std::vector<char>(std::size_t(blocksPerRead) * disc::isoBlockSize);
    std::size_t bufferAt_ = 0;
    std::size_t bufferEnd_ = 0;
    std::uint64_t position_ = 0;
};

}  // namespace

ImageDrive::ImageDrive(std::filesystem::path image) : image_(std::move(image)) {}

std::optional<std::filesystem::path> ImageDrive::firstOpticalDrive() {
    static const bool silenced = (cdio_log_set_handler(ignoreLibraryMessages), true);
    (void)silenced;
    char** devices = cdio_get_devices(DRIVER_DEVICE);
    std::optional<std::filesystem::path> first;
    struct stat st {};
    for (char** device = devices; device && *device && !first; ++device)
        if (::stat(*device, &st) == 0 && S_ISBLK(st.st_mode)) first = std::filesystem::path(*device);
    cdio_free_device_list(devices);
    return first;
}
ImageDrive::~ImageDrive() = default;

// The open image. Whether another file has been put at the path (a disc change) is looked
// at when the drive is asked whether it is ready, as everything above does before it goes
// to a drive, and whenever no image is open; a walk over the tree in between sees one disc.
std::shared_ptr<ImageDrive::Volume> ImageDrive::volume(bool lookForChange) const {
    if (volume_ && !lookForChange) return volume_;
    const auto identity = identityOf(image_);
    if (volume_ && identity && volume_->identity() == *identity && !volume_->discChanged()) return volume_;
    if (!volume_ && identity && failed_ == identity && !identity->opticalDrive) return nullptr;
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
std::optional<disc::IsoExtent> ImageDrive::findDirectory(const Volume& volume, const DrivePath& dir) const {
    if (path_.empty()) path_.push_back({"", volume.root()});
    std::size_t same = 0;
    while (same < dir.size() && same + 1 < path_.size() && path_[same + 1].name == dir[same]) ++same;
    path_.resize(same + 1);
    for (std::size_t depth = same; depth < dir.size(); ++depth) {
        const DrivePath parent(dir.begin(), dir.begin() + std::ptrdiff_t(depth));
        const auto above = listing(volume, parent, path_.back().extent);
        const disc::IsoEntry* child = above->findDirectory(dir[depth]);
        if (!child) return std::nullopt;
        path_.push_back({dir[depth], child->extent});
    }
    return path_.back().extent;
}

// The entries of a directory, from the cache when read lately.
std::shared_ptr<const ImageListing> ImageDrive::listing(const Volume& volume, const DrivePath& dir,
                                                        const disc::IsoExtent& extent) const {
    if (auto cached = listings_.find(extent)) return cached;
    auto entries = readImageDirectory(volume, extent);
    if (!entries) throwSystemError(op::read(), dosName(dir), EIO);
    auto read = std::make_shared<const ImageListing>(std::move(*entries));
    listings_.add(extent, read);
    return read;
}

std::optional<disc::IsoEntry> ImageDrive::findEntry(const Volume& volume, const DrivePath& path) const {
    const DrivePath parentPath(path.begin(), path.end() - 1);
    const auto parent = findDirectory(volume, parentPath);
    if (!parent) return std::nullopt;
    const disc::IsoEntry* entry = listing(volume, parentPath, *parent)->find(path.back());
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

namespace {

// Where a subdirectory of the disc lies, as the place a walk enters it by: its extent's
// block and size, written out byte by byte.
constexpr std::size_t placeBytes = 4 + 8;

std::string_view placeOf(const disc::IsoExtent& extent, char (&place)[placeBytes]) {
    std::memcpy(place, &extent.block, 4);
    std::memcpy(place + 4, &extent.size, 8);
    return {place, placeBytes};
}

std::optional<disc::IsoExtent> extentOf(std::string_view place) {
    if (place.size() != placeBytes) return std::nullopt;
    disc::IsoExtent extent;
    std::memcpy(&extent.block, place.data(), 4);
    std::memcpy(&extent.size, place.data() + 4, 8);
    return extent;
}

// A directory of the disc opened for a walk: read straight from its extent, record by
// record, each subdirectory entered by the extent its record gives.
class ImageOpenDirectory : public OpenDirectory {
public:
    ImageOpenDirectory(std::shared_ptr<const ImageDrive::Volume> volume, const disc::IsoExtent& extent, std::string dosName)
        : volume_(std::move(volume)), extent_(extent), dosName_(std::move(dosName)) {}

    void read(const std::function<void(const WalkEntry&)>& each) override {
        std::string scratch;
        char place[placeBytes];
        const bool whole = volume_->directories().forEach(extent_, [&](const disc::IsoEntry& e) {
            const bool subdirectory = e.directory && !e.symlink;
            each({shownName(e.name, scratch), e.directory, e.symlink, e.directory ? nodeOf(e.extent) : 0,
                  subdirectory ? placeOf(e.extent, place) : std::string_view()});
        });
        if (!whole) throwSystemError(op::read(), dosName_.empty() ? "\\" : dosName_, EIO);
    }

    std::unique_ptr<OpenDirectory> enter(std::string_view name, std::string_view place) override {
        std::string dosName = dosName_ + "\\" + std::string(name);
        const auto extent = extentOf(place);
        if (!extent) throwSystemError(op::read(), dosName, ENOTDIR);
        return std::make_unique<ImageOpenDirectory>(volume_, *extent, std::move(dosName));
    }

private:
    std::shared_ptr<const ImageDrive::Volume> volume_;
    disc::IsoExtent extent_;
    std::string dosName_;
};

}  // namespace

std::unique_ptr<OpenDirectory> ImageDrive::openDirectory(const DrivePath& dir) const {
    auto open = volumeOrThrow(dir);
    auto found = findDirectory(*open, dir);
    if (!found) throwSystemError(op::read(), dosName(dir), ENOENT);
    return std::make_unique<ImageOpenDirectory>(open, *found, dir.empty() ? std::string() : dosName(dir));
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
