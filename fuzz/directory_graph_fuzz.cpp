// The listing walk over an image whose directory records form any graph: records leading
// back up, to siblings, to one directory from many places, chains deeper than a listing
// goes, names given twice. The input describes the graph; the image is written from it and
// listed through the image drive. The walk must end, enter each directory at most once and
// stay within memory bounded by the image, whatever the number of paths through it.
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "dos/drive.h"
#include "dos/errors.h"
#include "dos/tree_listing.h"
#include "support/iso_builder.h"

#include "dos/image_drive.h"

namespace fs = std::filesystem;

namespace {

// Every allocation of the process is counted through the sanitizer's hooks, so that the
// walk's peak can be checked.
std::size_t liveBytes = 0, peakBytes = 0;

void countAllocation(const volatile void*, std::size_t size) {
    liveBytes += size;
    peakBytes = std::max(peakBytes, liveBytes);
}
void countRelease(const volatile void* p) { liveBytes -= __sanitizer_get_allocated_size(const_cast<const void*>(p)); }

const bool hooked = __sanitizer_install_malloc_and_free_hooks(countAllocation, countRelease) != 0;

}  // namespace

namespace {

// A directory of the walk, with every directory entered from it counted by its node.
class CountingDirectory : public dos::OpenDirectory {
public:
    CountingDirectory(std::unique_ptr<dos::OpenDirectory> inner, std::map<std::uint64_t, int>& entered)
        : inner_(std::move(inner)), entered_(entered) {}

    void read(const std::function<void(const dos::WalkEntry&)>& each) override {
        inner_->read([&](const dos::WalkEntry& e) {
            if (e.directory) nodes_[std::string(e.place)] = e.node;
            each(e);
        });
    }
    std::unique_ptr<dos::OpenDirectory> enter(std::string_view name, std::string_view place) override {
        auto child = inner_->enter(name, place);
        const auto node = nodes_.find(std::string(place));
        if (node != nodes_.end() && ++entered_[node->second] > 1) std::abort();  // entered twice
        return std::make_unique<CountingDirectory>(std::move(child), entered_);
    }

private:
    std::unique_ptr<dos::OpenDirectory> inner_;
    std::map<std::uint64_t, int>& entered_;
    std::map<std::string, std::uint64_t> nodes_;  // of the subdirectories read, by their places
};

// The image drive, with every directory the walk enters counted by its node.
class CountingDrive : public dos::Drive {
public:
    explicit CountingDrive(const dos::Drive& drive) : drive_(drive) {}

    mutable std::map<std::uint64_t, int> listed;

    bool ready() const override { return drive_.ready(); }
    bool readOnly() const override { return true; }
    std::optional<dos::Entry> stat(const dos::DrivePath& path) const override { return drive_.stat(path); }
    std::vector<dos::Entry> list(const dos::DrivePath& dir) const override { return drive_.list(dir); }
    std::unique_ptr<dos::OpenDirectory> openDirectory(const dos::DrivePath& dir) const override {
        if (auto self = drive_.stat(dir); self && self->directory && ++listed[self->node] > 1) std::abort();
        return std::make_unique<CountingDirectory>(drive_.openDirectory(dir), listed);
    }
    std::unique_ptr<dos::Reader> openRead(const dos::DrivePath& file) const override { return drive_.openRead(file); }
    std::unique_ptr<dos::Writer> create(const dos::DrivePath&) override { return nullptr; }
    void makeDirectory(const dos::DrivePath&) override {}
    void remove(const dos::DrivePath&) override {}
    std::uint64_t freeBytes() const override { return 0; }
    std::uint64_t totalBytes() const override { return drive_.totalBytes(); }

private:
    const dos::Drive& drive_;
};

fs::path scratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "cdarchiv-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// First byte: the number of directories less one. Then three bytes a record: the directory
// it stands in, its name (high bit: a directory) and the directory it leads to.
rig::IsoBuilder graphOf(const std::uint8_t* data, std::size_t size, std::size_t directories) {
    rig::IsoBuilder iso;
    while (iso.directories() < directories) iso.addDirectory();
    for (std::size_t at = 1; at + 3 <= size && at < 1 + 3 * 4096; at += 3) {
        const std::size_t parent = data[at] % directories;
        const std::string name(1, char('A' + (data[at + 1] & 0x07)));
        if (data[at + 1] & 0x80)
            iso.link(parent, name, data[at + 2] % directories);
        else
            iso.addFile(parent, name, std::string(data[at + 2] % 3, 'x'));
    }
    return iso;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path scratch = scratchDirectory();
    const std::size_t directories = size > 0 ? std::size_t(data[0]) + 1 : 1;
    const std::string image = graphOf(data, size, directories).image();
    {
        std::FILE* out = std::fopen((scratch / "cd.iso").c_str(), "wb");
        if (!out) std::abort();
        std::fwrite(image.data(), 1, image.size(), out);
        std::fclose(out);
    }
    if (!hooked) std::abort();
    const std::size_t before = liveBytes;
    peakBytes = liveBytes;
    {
        dos::ImageDrive image9660(scratch / "cd.iso");
        CountingDrive drive(image9660);
        try {
            const auto result = dos::writeTreeListing(drive, 'E', scratch / "LISTE");
            if (drive.listed.size() > directories) std::abort();
            (void)result;
        } catch (const dos::Error&) {
        }
    }
    // The listing's output buffer and the walk's state; nothing that grows with the paths.
    if (peakBytes - before > (std::size_t(4) << 20) + 16 * image.size()) std::abort();
    return 0;
}
