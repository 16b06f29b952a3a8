// Cue sheets with their BIN files and Nero images as drives, whatever they hold: never a
// crash or a hang; a damaged one is simply not ready or gives read errors. The first byte
// chooses: even, a cue sheet (the text up to the first NUL) and its BIN file "cd.bin" (the
// bytes after it); odd, a Nero image of the remaining bytes. The drive reaches the cue
// sheet and Nero footer parsers and the raw sector reader; the parsers also read the bytes
// straight from memory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "disc/cue_sheet.h"
#include "disc/nero_footer.h"
#include "dos/drive.h"
#include "dos/errors.h"
#include "dos/image_drive.h"

namespace fs = std::filesystem;

namespace {

fs::path scratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "cdarchiv-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void writeFile(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) std::abort();
    if (size > 0) std::fwrite(data, 1, size, out);
    std::fclose(out);
}

// Lists the root and its folders, and reads the start of every file met.
void walk(const dos::Drive& drive) {
    int budget = 200;
    const auto readStart = [&](const dos::DrivePath& file) {
        auto reader = drive.openRead(file);
        char buffer[4096];
        for (int blocks = 0; blocks < 8 && reader->read(buffer, sizeof buffer) > 0; ++blocks) {
        }
    };
    for (const auto& entry : drive.list({})) {
        if (--budget < 0) return;
        try {
            if (entry.directory && !entry.symlink) {
                for (const auto& inner : drive.list({entry.name}))
                    if (!inner.directory && --budget >= 0) readStart({entry.name, inner.name});
            } else if (!entry.directory) {
                readStart({entry.name});
            }
        } catch (const dos::Error&) {
        }
    }
}

void parseInMemory(const std::uint8_t* data, std::size_t size) {
    (void)disc::readCueSheet(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)disc::readNeroFooter(
        [&](std::uint64_t at, std::size_t n, unsigned char* buffer) {
            if (at > size || n > size - at) return false;
            std::memcpy(buffer, data + at, n);
            return true;
        },
        size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path scratch = scratchDirectory();
    if (size == 0) return 0;
    fs::path disc;
    if (data[0] % 2 == 0) {
        std::size_t text = 1;
        while (text < size && data[text] != 0) ++text;
        disc = scratch / "cd.cue";
        writeFile(disc, data + 1, text - 1);
        writeFile(scratch / "cd.bin", data + std::min(text + 1, size), size - std::min(text + 1, size));
        parseInMemory(data + 1, text - 1);
    } else {
        disc = scratch / "cd.nrg";
        writeFile(disc, data + 1, size - 1);
        parseInMemory(data + 1, size - 1);
    }
    dos::ImageDrive drive(disc);
    if (drive.ready()) {
        (void)drive.totalBytes();
        try {
            walk(drive);
        } catch (const dos::Error&) {
        }
    }
    return 0;
}
