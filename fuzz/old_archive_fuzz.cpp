// Our own decoders of the old archive kinds on arbitrary bytes: the first byte chooses the
// reader (an ARJ or ARC archive whole, or one of the methods of PKZIP 1.x, ARJ or ARC on a
// bare packed stream), the next two
// the size to unpack to. Whatever the bytes, a reader ends, keeps to that size and never
// reads outside what it was given.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "disc/arc_unpack.h"
#include "disc/arj_unpack.h"
#include "disc/archive_description.h"
#include "disc/member_bits.h"
#include "disc/old_archives.h"
#include "disc/zip_old_methods.h"
#include "support/piece_reader.h"

namespace {

constexpr int kArcMethods[] = {2, 3, 4, 8, 9};
constexpr int kWholeArchive = 18;

std::optional<std::string> unpack(int reader, disc::MemberBytes& packed, std::size_t size) {
    switch (reader) {
    case 0: return disc::unshrink(packed, size);
    case 1: case 2: case 3: case 4: return disc::unreduce(packed, reader, size);
    case 5: case 6: case 7: case 8: return disc::explode(packed, static_cast<std::uint16_t>((reader - 5) << 1), size);
    case 9: case 10: case 11: case 12: return disc::unpackArj(packed, reader - 8, size);  // methods 1 to 4
    default: return disc::unpackArc(packed, kArcMethods[reader - 13], size);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int reader = data[0] % (kWholeArchive + 1);
    const std::size_t unpacked = (std::size_t(data[1]) << 8 | data[2]) % (disc::kMaxArchiveDescription + 1);
    const std::string bytes(reinterpret_cast<const char*>(data + 3), size - 3);
    if (reader == kWholeArchive) {
        rig::PieceReader archive(bytes, 1 + (size % 4096), true);
        const auto read = disc::readOldArchiveDescription(archive);
        if (read && read->text && read->text->size() > disc::kMaxArchiveDescription) __builtin_trap();
        return 0;
    }
    rig::PieceReader stream(bytes, 1 + (size % 509), true);
    disc::MemberBytes packed(stream, 0, bytes.size());
    if (const auto text = unpack(reader, packed, unpacked); text && text->size() != unpacked) __builtin_trap();
    return 0;
}
