/*
 * Finds the first track of a Nero image by letting the footer parser read through a callback, then
 * gives the same descriptor to the sector reader.
 */
#include "dos/image_nero.h"

#include <unistd.h>

#include "disc/nero_footer.h"
#include "disc/raw_sectors.h"
#include "dos/image_files.h"

namespace dos {

std::unique_ptr<disc::DataBlocks> openNeroImage(const std::filesystem::path& image) {
    auto file = openImageFile(image);
    if (!file) return nullptr;
    const int fd = file->fd.get();
    const auto track = disc::readNeroFooter(
        [fd](std::uint64_t at, std::size_t n, unsigned char* buffer) {
            // Subtracting n keeps the end of the range within off_t without overflow; a short read
            // counts as failure.
            return at <= std::uint64_t(INT64_MAX) - n && ::pread(fd, buffer, n, off_t(at)) == ssize_t(n);
        },
        file->size);
    if (!track) return nullptr;
    return std::make_unique<disc::RawSectors>(file->fd.release(), *track);
}

}  // namespace dos
