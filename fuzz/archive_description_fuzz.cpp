// The description sources of a catalogue on arbitrary bytes: an archive read for its
// FILE_ID.DIZ (seekable and streamed), with our own walk of a ZIP directory and measures of
// a 7z header, its decoders' memory, a cabinet and a RAR archive's headers on their own, the
// DIZ turned into lines, and the same bytes read as a DESCRIPT.ION.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "disc/archive_members.h"
#include "disc/cabinet_header.h"
#include "disc/rar_headers.h"
#include "disc/seven_zip_header.h"
#include "disc/zip_directory.h"
#include "search/description_text.h"
#include "support/piece_reader.h"

// A damaged 7z header can make libarchive ask for terabytes, which it handles when malloc
// fails, as it does outside the sanitizer: let such an allocation fail here too. Below that,
// an LZMA dictionary may take up to 4 GiB of address space, as the format allows; only what
// is touched counts, and the run's limit on resident memory still applies to that.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> args(*argv, *argv + *argc);
    static char mallocLimit[] = "-malloc_limit_mb=1048576";
    args.insert(args.begin() + 1, mallocLimit);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size() - 1);
    *argv = args.data();
    return 0;
}

// Every member passed has a name within bounds and a local header inside the file.
void walkZipDirectory(const std::string& bytes) {
    const std::size_t size = bytes.size();
    rig::PieceReader zip(bytes, 1 + (size % 4096), true);
    disc::walkZipDirectory(zip, [&](const disc::ZipMember& member) {
        if (member.name.size() > disc::kMaxZipName || member.localHeaderOffset > size || size - member.localHeaderOffset < 30)
            __builtin_trap();
        return true;
    });
    rig::PieceReader sevenZip(bytes, 1 + (size % 4096), true);
    disc::sevenZipHeaderSize(sevenZip);
    disc::sevenZipDecoderMemory(sevenZip, disc::kMaxSevenZipHeader);
    disc::cabinetMemberCount(sevenZip);
    disc::rarDescriptionPacking(sevenZip);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    walkZipDirectory(bytes);
    for (bool seekable : {true, false}) {
        rig::PieceReader archive(bytes, 1 + (size % 4096), seekable);
        if (const auto diz = disc::readArchiveDescription(archive).text) {
            if (diz->size() > disc::kMaxArchiveDescription) __builtin_trap();
            // Each DIZ byte gives at most one line: 13 columns and CR LF around one byte.
            if (search::dizLines("NAME.ZIP", *diz).size() > 16 * (diz->size() + 1)) __builtin_trap();
        }
    }
    auto lines = search::descriptIonLines(std::make_unique<rig::PieceReader>(bytes, 1 + (size % 13)));
    std::string buffer(1 + size % 777, '\0');
    std::size_t total = 0;
    while (std::size_t n = lines->read(buffer.data(), buffer.size())) total += n;
    if (total > 16 * (size + 1)) __builtin_trap();
    return 0;
}
