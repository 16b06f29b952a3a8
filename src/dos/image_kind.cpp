/*
 * Decides from a path's file status and extension which function opens the disc it holds. The
 * answer is a pointer to the first fitting row of a static table, so it stays valid and is not to
 * be freed.
 */
#include "dos/image_kind.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "disc/optical_device.h"
#include "disc/raw_sectors.h"
#include "dos/image_cue_sheet.h"
#include "dos/image_files.h"
#include "dos/image_nero.h"

namespace dos {

namespace {

std::unique_ptr<disc::DataBlocks> openIsoFile(const std::filesystem::path& image) {
    auto file = openImageFile(image);
    if (!file) return nullptr;
    // Rounds up, so a partial block at the end counts: three blocks and one byte give four.
    const std::uint64_t blocks = (file->size + disc::dataBlockSize - 1) / disc::dataBlockSize;
    return std::make_unique<disc::RawSectors>(file->fd.release(), disc::TrackPlace{0, blocks, disc::SectorFormat::mode1Plain});
}

// The first row that fits is the kind.
constexpr ImageKind kinds[] = {
    {true, "", disc::openOpticalDisc},
    {false, ".cue", openCueSheet},
    {false, ".nrg", openNeroImage},
    {false, "", openIsoFile},
};

bool hasExtension(const std::filesystem::path& path, std::string_view extension) {
    const std::string own = path.extension().string();
    // Only the path's side is lowered, so extensions in the table must be lower case. Lengths are
    // compared too.
    return std::equal(own.begin(), own.end(), extension.begin(), extension.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

const ImageKind* imageKindOf(const std::filesystem::path& path, const struct stat& st) {
    if (!S_ISBLK(st.st_mode) && !S_ISREG(st.st_mode)) return nullptr;
    // A regular file GAME.CUE passes over the device row and fits the second; game.img falls
    // through to the last.
    for (const auto& kind : kinds)
        if (kind.device == S_ISBLK(st.st_mode) && (kind.extension.empty() || hasExtension(path, kind.extension))) return &kind;
    return nullptr;
}

const ImageKind* imageKindOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return nullptr;
    return imageKindOf(path, st);
}

}  // namespace dos
