#include "disc/optical_device.h"

#include <sys/stat.h>

#include <algorithm>

#include <cdio/cdio.h>
#include <cdio/logging.h>

namespace disc {

namespace {

// The library reports unreadable discs on stderr, which would scribble over the screen;
// its failures reach us as return values anyway.
void ignoreLibraryMessages(cdio_log_level_t, const char[]) {}

void silenceLibrary() {
    static const bool silenced = (cdio_log_set_handler(ignoreLibraryMessages), true);
    (void)silenced;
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

// The library takes the 2048 data bytes out of each sector, whatever its mode.
class OpticalDisc : public DataBlocks {
public:
    explicit OpticalDisc(CdIo_t* cdio) : cdio_(cdio) {}
    ~OpticalDisc() override { cdio_destroy(cdio_); }
    OpticalDisc(const OpticalDisc&) = delete;
    OpticalDisc& operator=(const OpticalDisc&) = delete;

    bool read(std::uint32_t block, std::uint32_t count, char* buffer) const override {
        constexpr std::uint32_t blocksPerCall = 32;
        for (std::uint32_t done = 0; done < count;) {
            const std::uint32_t part = std::min(count - done, blocksPerCall);
            if (std::uint64_t(block) + done + part > std::uint64_t(CDIO_INVALID_LSN) ||
                cdio_read_data_sectors(cdio_, buffer + std::size_t(done) * dataBlockSize, lsn_t(block + done), dataBlockSize,
                                       part) != DRIVER_OP_SUCCESS)
                return false;
            done += part;
        }
        return true;
    }
    bool changed() const override { return cdio_get_media_changed(cdio_) != 0; }

private:
    CdIo_t* cdio_;
};

}  // namespace

std::unique_ptr<DataBlocks> openOpticalDisc(const std::filesystem::path& device) {
    silenceLibrary();
    CdIo_t* cdio = cdio_open(device.c_str(), DRIVER_DEVICE);
    if (!cdio) return nullptr;
    auto disc = std::make_unique<OpticalDisc>(cdio);
    if (!hasDataTrack(cdio)) return nullptr;
    return disc;
}

std::optional<std::filesystem::path> firstOpticalDrive() {
    silenceLibrary();
    char** devices = cdio_get_devices(DRIVER_DEVICE);
    std::optional<std::filesystem::path> first;
    struct stat st {};
    for (char** device = devices; device && *device && !first; ++device)
        if (::stat(*device, &st) == 0 && S_ISBLK(st.st_mode)) first = std::filesystem::path(*device);
    cdio_free_device_list(devices);
    return first;
}

}  // namespace disc
