#include "disc/optical_device.h"

#include <sys/stat.h>

#include <algorithm>

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include "pc/shared_library.h"

namespace disc {

namespace {

// The functions of the disc library, loaded when an optical drive is first looked at.
#define CDARCHIV_CDIO_FUNCTIONS(F)                                                                   \
    F(cdio_log_set_handler) F(cdio_open) F(cdio_destroy) F(cdio_get_first_track_num) F(cdio_get_num_tracks) \
    F(cdio_get_track_format) F(cdio_read_data_sectors) F(cdio_get_media_changed) F(cdio_get_devices)    \
    F(cdio_free_device_list)

struct Cdio {
    CDARCHIV_CDIO_FUNCTIONS(CDARCHIV_FUNCTION_POINTER)
};

// The library reports unreadable discs on stderr, which would scribble over the screen;
// its failures reach us as return values anyway.
void ignoreLibraryMessages(cdio_log_level_t, const char[]) {}

const Cdio* discLibrary() {
    static const auto bound = pc::bindLibrary<Cdio>("libcdio.so.19", [](const pc::SharedLibrary& library, Cdio& functions) {
        if (!(true CDARCHIV_CDIO_FUNCTIONS(CDARCHIV_BIND_FUNCTION))) return false;
        functions.cdio_log_set_handler(ignoreLibraryMessages);
        return true;
    });
    return bound ? &*bound : nullptr;
}

// The first track that holds data (mode 1 or mode 2 form 1); false when the disc has none.
bool hasDataTrack(const Cdio& library, CdIo_t* cdio) {
    const track_t first = library.cdio_get_first_track_num(cdio), count = library.cdio_get_num_tracks(cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK) return false;
    for (track_t track = first; track < first + count; ++track) {
        const track_format_t format = library.cdio_get_track_format(cdio, track);
        if (format == TRACK_FORMAT_DATA || format == TRACK_FORMAT_XA) return true;
    }
    return false;
}

// The library takes the 2048 data bytes out of each sector, whatever its mode.
class OpticalDisc : public DataBlocks {
public:
    OpticalDisc(const Cdio& library, CdIo_t* cdio) : library_(library), cdio_(cdio) {}
    ~OpticalDisc() override { library_.cdio_destroy(cdio_); }
    OpticalDisc(const OpticalDisc&) = delete;
    OpticalDisc& operator=(const OpticalDisc&) = delete;

    bool read(std::uint32_t block, std::uint32_t count, char* buffer) const override {
        constexpr std::uint32_t blocksPerCall = 32;
        for (std::uint32_t done = 0; done < count;) {
            const std::uint32_t part = std::min(count - done, blocksPerCall);
            if (std::uint64_t(block) + done + part > std::uint64_t(CDIO_INVALID_LSN) ||
                library_.cdio_read_data_sectors(cdio_, buffer + std::size_t(done) * dataBlockSize, lsn_t(block + done), dataBlockSize,
                                       part) != DRIVER_OP_SUCCESS)
                return false;
            done += part;
        }
        return true;
    }
    bool changed() const override { return library_.cdio_get_media_changed(cdio_) != 0; }

private:
    const Cdio& library_;
    CdIo_t* cdio_;
};

}  // namespace

std::unique_ptr<DataBlocks> openOpticalDisc(const std::filesystem::path& device) {
    const Cdio* library = discLibrary();
    if (!library) return nullptr;
    CdIo_t* cdio = library->cdio_open(device.c_str(), DRIVER_DEVICE);
    if (!cdio) return nullptr;
    auto disc = std::make_unique<OpticalDisc>(*library, cdio);
    if (!hasDataTrack(*library, cdio)) return nullptr;
    return disc;
}

std::optional<std::filesystem::path> firstOpticalDrive() {
    const Cdio* library = discLibrary();
    if (!library) return std::nullopt;
    char** devices = library->cdio_get_devices(DRIVER_DEVICE);
    std::optional<std::filesystem::path> first;
    struct stat st {};
    for (char** device = devices; device && *device && !first; ++device)
        if (::stat(*device, &st) == 0 && S_ISBLK(st.st_mode)) first = std::filesystem::path(*device);
    library->cdio_free_device_list(devices);
    return first;
}

}  // namespace disc
