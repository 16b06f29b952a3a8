#include "dos/image_drive.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "disc/dump_kinds.h"
#include "disc/iso_volume.h"
#include "dos/errors.h"
#include "dos/host_names.h"
#include "dos/image_files.h"

namespace dos {

namespace {

ImageDrive::FileIdentity identityOf(const struct stat& st) {
    return ImageDrive::FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size),
                                    std::int64_t(st.st_mtim.tv_sec), std::int64_t(st.st_mtim.tv_nsec), S_ISBLK(st.st_mode)};
}

std::optional<ImageDrive::FileIdentity> identityOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !disc::dumpKindOf(file, st)) return std::nullopt;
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

}  // namespace

// The open disc: its data blocks, however its kind stores them, and the directory tree
// its volume descriptors point to.
class ImageDrive::Volume {
public:
    static std::shared_ptr<Volume> open(const std::filesystem::path& image);

    const FileIdentity& identity() const { return identity_; }
    const disc::IsoExtent& root() const { return root_; }
    const disc::IsoDirectoryReader& directories() const { return *directories_; }
    const std::string& label() const { return label_; }
    bool readBlocks(std::uint32_t block, std::uint32_t count, char* buffer) const { return blocks_->read(block, count, buffer); }
    // Any run of bytes of the volume; false when it ends before.
    bool readBytes(std::uint64_t at, std::size_t n, char* buffer) const { return blocks_->readBytes(at, n, buffer); }
    // An optical drive whose disc has been changed or taken out since it was opened.
    bool discChanged() const { return blocks_->changed(); }
    std::optional<disc::HostBytes> hostBytes(std::uint64_t at, std::uint64_t n) const { return blocks_->hostBytes(at, n); }

private:
    Volume(std::unique_ptr<disc::DataBlocks> blocks, const FileIdentity& identity)
        : blocks_(std::move(blocks)), identity_(identity) {}

    std::unique_ptr<disc::DataBlocks> blocks_;
    FileIdentity identity_;
    disc::IsoExtent root_;
    std::optional<disc::IsoDirectoryReader> directories_;
    std::string label_;
};

std::shared_ptr<ImageDrive::Volume> ImageDrive::Volume::open(const std::filesystem::path& image) {
    struct stat st {};
    if (::stat(image.c_str(), &st) != 0) return nullptr;
    const disc::DumpKind* kind = disc::dumpKindOf(image, st);
    auto blocks = kind ? kind->open(image, dumpFilesByDriveRules()) : nullptr;
    if (!blocks) return nullptr;
    std::shared_ptr<Volume> volume(new Volume(std::move(blocks), identityOf(st)));
    const disc::DataBlocks* source = volume->blocks_.get();
    disc::IsoBlockSource read = [source](std::uint32_t block, std::uint32_t count, char* buffer) {
        return source->read(block, count, buffer);
    };
    const auto tree = disc::readIsoVolume(read);
    if (!tree) return nullptr;
    volume->root_ = tree->root;
    volume->label_ = tree->label;
    volume->directories_.emplace(std::move(read), tree->names, tree->suspSkip);
    char first[disc::isoBlockSize];
    if (!volume->readBlocks(volume->root_.block, 1, first)) return nullptr;
    return volume;
}

namespace {

// A file of the image, read in runs of whole blocks through one buffer.
class ImageReader : public Reader {
public:
    ImageReader(std::shared_ptr<const ImageDrive::Volume> volume, const disc::IsoExtent& extent, std::string name)
        : volume_(std::move(volume)), extent_(extent), name_(std::move(name)) {}

    std::size_t read(char* buffer, std::size_t n) override {
        if (position_ >= extent_.size || n == 0) return 0;
        if (bufferAt_ == bufferEnd_ && n >= bufferBytes) return readDirectly(buffer, n);
        if (bufferAt_ == bufferEnd_) refill();
        const std::size_t count = std::min<std::uint64_t>({n, bufferEnd_ - bufferAt_, extent_.size - position_});
        std::memcpy(buffer, buffer_.data() + bufferAt_, count);
        bufferAt_ += count;
        position_ += count;
        return count;
    }
    std::uint64_t size() const override { return extent_.size; }
    std::optional<disc::HostBytes> hostBytes() const override {
        return volume_->hostBytes(std::uint64_t(extent_.block) * disc::isoBlockSize, extent_.size);
    }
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
    static constexpr std::size_t bufferBytes = std::size_t(blocksPerRead) * disc::isoBlockSize;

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
        buffer_.resize(bufferBytes);  // made at the first read: a file opened only to learn its size costs none
        if (block + count > std::uint64_t(UINT32_MAX) + 1 || !volume_->readBlocks(std::uint32_t(block), count, buffer_.data()))
            throwSystemError(op::read(), name_, EIO);
        bufferAt_ = 0;
        bufferEnd_ = std::size_t(count) * disc::isoBlockSize;
    }

    std::shared_ptr<const ImageDrive::Volume> volume_;  // kept open while the file is read
    disc::IsoExtent extent_;
    std::string name_;
    std::vector<char> buffer_;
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

std::string ImageDrive::volumeLabel() const {
    auto open = volume();
    return open ? open->label() : std::string();
}

std::uint64_t ImageDrive::totalBytes() const {
    auto open = volume();
    return open ? open->identity().size : 0;
}

// Goes down from where the path looked up last and this one part; each directory on the
// way is found in its parent.
std::optional<disc::IsoExtent> ImageDrive::findDirectory(const Volume& volume, const DrivePath& path, std::size_t names) const {
    if (path_.empty()) path_.push_back({"", volume.root()});
    std::size_t same = 0;
    while (same < names && same + 1 < path_.size() && path_[same + 1].name == path[same]) ++same;
    path_.resize(same + 1);
    for (std::size_t depth = same; depth < names; ++depth) {
        const auto child = findIn(volume, path, depth, path_.back().extent, true);
        if (!child) return std::nullopt;
        path_.push_back({path[depth], child->extent});
    }
    return path_.back().extent;
}

// A directory, from the cache when read lately.
std::shared_ptr<ImageListing> ImageDrive::listing(const Volume& volume, const disc::IsoExtent& extent) const {
    if (auto cached = listings_.find(extent)) return cached;
    auto read = std::make_shared<ImageListing>(volume.directories(), extent);
    listings_.add(extent, read);
    return read;
}

std::optional<disc::IsoEntry> ImageDrive::findIn(const Volume& volume, const DrivePath& path, std::size_t depth,
                                                 const disc::IsoExtent& extent, bool directoryOnly) const {
    disc::IsoEntry found;
    switch (listing(volume, extent)->find(path[depth], directoryOnly, found)) {
        case ImageListing::Lookup::found: return found;
        case ImageListing::Lookup::missing: return std::nullopt;
        case ImageListing::Lookup::unreadable: break;
    }
    throwSystemError(op::read(), dosName(DrivePath(path.begin(), path.begin() + std::ptrdiff_t(depth))), EIO);
}

std::optional<disc::IsoEntry> ImageDrive::findEntry(const Volume& volume, const DrivePath& path) const {
    const auto parent = findDirectory(volume, path, path.size() - 1);
    if (!parent) return std::nullopt;
    return findIn(volume, path, path.size() - 1, *parent, false);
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
    auto found = findDirectory(*open, dir, dir.size());
    if (!found) throwSystemError(op::read(), dosName(dir), ENOENT);
    std::vector<Entry> result;
    std::string scratch;
    const bool whole = open->directories().forEach(*found, [&](const disc::IsoEntry& e) {
        result.push_back(toEntry(e, std::string(shownName(e.name, scratch))));
    });
    if (!whole) throwSystemError(op::read(), dosName(dir), EIO);
    return result;
}

void ImageDrive::forEachName(const DrivePath& dir, const std::function<bool(const WalkEntry&)>& each) const {
    auto open = volumeOrThrow(dir);
    const auto found = findDirectory(*open, dir, dir.size());
    if (!found) throwSystemError(op::read(), dosName(dir), ENOENT);
    if (const auto cached = listings_.find(*found); cached && cached->whole()) {
        cached->forEach([&](const disc::IsoEntry& e) {
            return each({e.name, e.directory, e.symlink, e.directory ? nodeOf(e.extent) : 0, {}});
        });
        return;
    }
    std::string scratch;
    const bool readable = open->directories().forEachFrom(*found, 0, [&](const disc::IsoEntry& e, std::uint64_t) {
        return each({shownName(e.name, scratch), e.directory, e.symlink, e.directory ? nodeOf(e.extent) : 0, {}});
    });
    if (!readable) throwSystemError(op::read(), dosName(dir), EIO);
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

EntryDate dateOf(const disc::IsoTime& t) {
    if (!t.known()) return {};
    return entryDateOf({t.year, t.month, t.day, t.hour, t.minute, t.second}, t.utcOffsetMinutes()).value_or(EntryDate{});
}

// The entries of a directory were mostly written at a few moments: the last time's date is
// kept rather than worked out again for each.
class EntryDates {
public:
    const EntryDate& of(const disc::IsoTime& time) {
        if (!(time == last_)) {
            last_ = time;
            date_ = dateOf(time);
        }
        return date_;
    }

private:
    disc::IsoTime last_;
    EntryDate date_;
};

// A directory of the disc opened for a walk: read straight from its extent, record by
// record, each subdirectory entered by the extent its record gives.
class ImageOpenDirectory : public OpenDirectory {
public:
    ImageOpenDirectory(std::shared_ptr<const ImageDrive::Volume> volume, const disc::IsoExtent& extent, std::string dosName)
        : volume_(std::move(volume)), extent_(extent), dosName_(std::move(dosName)) {}

    void read(const std::function<void(const WalkEntry&)>& each) override {
        std::string scratch;
        char place[placeBytes];
        EntryDates dates;
        const bool whole = volume_->directories().forEach(extent_, [&](const disc::IsoEntry& e) {
            const bool subdirectory = e.directory && !e.symlink;
            each({shownName(e.name, scratch), e.directory, e.symlink, e.directory ? nodeOf(e.extent) : 0,
                  subdirectory ? placeOf(e.extent, place) : std::string_view(), e.directory ? 0 : e.extent.size,
                  dates.of(e.recorded)});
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
    auto found = findDirectory(*open, dir, dir.size());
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

namespace {

// Files of the disc opened one after another, each looked up through the drive's directories
// held of late: the files of one folder cost a lookup each.
class ImageFileSeries : public FileSeries {
public:
    explicit ImageFileSeries(const ImageDrive& drive) : drive_(drive) {}

    std::unique_ptr<Reader> open(const DrivePath& file) override {
        if (file.empty()) return nullptr;
        try {
            return drive_.openSpelled(file);
        } catch (const Error&) {
            return nullptr;
        }
    }

private:
    const ImageDrive& drive_;
};

}  // namespace

std::unique_ptr<FileSeries> ImageDrive::openSeries() const { return std::make_unique<ImageFileSeries>(*this); }

std::unique_ptr<Reader> ImageDrive::openSpelled(const DrivePath& file) const {
    auto open = volumeOrThrow(file);
    auto entry = findEntry(*open, file);
    if (!entry) {
        // Not as spelled: each name as the DOS services match it.
        DrivePath spelled;
        for (const auto& name : file) {
            auto found = spellingOf(*this, spelled, name);
            if (!found) return nullptr;
            spelled.push_back(std::move(*found));
        }
        entry = findEntry(*open, spelled);
        if (!entry) return nullptr;
    }
    if (entry->directory || entry->symlink || !entry->readable) return nullptr;
    return std::make_unique<ImageReader>(open, entry->extent, dosName(file));
}

std::unique_ptr<Writer> ImageDrive::create(const DrivePath& file) { throwSystemError(op::write(), dosName(file), EROFS); }
void ImageDrive::makeDirectory(const DrivePath& dir) { throwSystemError(op::create(), dosName(dir), EROFS); }
void ImageDrive::remove(const DrivePath& file) { throwSystemError(op::remove(), dosName(file), EROFS); }

}  // namespace dos
