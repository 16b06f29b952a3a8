// Cue sheets with their BIN files and Nero images as drives, whatever they hold: never a
// crash or a hang; a damaged one is simply not ready or gives read errors. The first byte
// chooses: even, a cue sheet (the text up to the first NUL) and its BIN file "cd.bin" (the
// bytes after it); odd, a Nero image of the remaining bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dos/drive.h"
#include "dos/errors.h"

#ifdef CDARCHIV_HAVE_ISO9660
#include "dos/image_drive.h"
#endif

namespace fs = std::filesystem;

// libcdio's cue parser leaves a few bytes behind on some damaged sheets; that is the
// library's own, and no leak of ours is hidden by it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcdio.so"; }

namespace {

#ifdef CDARCHIV_HAVE_ISO9660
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
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#ifdef CDARCHIV_HAVE_ISO9660
    static const fs::path scratch = scratchDirectory();
    if (size == 0) return 0;
    fs::path disc;
    if (data[0] % 2 == 0) {
        std::size_t text = 1;
        while (text < size && data[text] != 0) ++text;
        disc = scratch / "cd.cue";
        writeFile(disc, data + 1, text - 1);
        writeFile(scratch / "cd.bin", data + std::min(text + 1, size), size - std::min(text + 1, size));
    } else {
        disc = scratch / "cd.nrg";
        writeFile(disc, data + 1, size - 1);
    }
    dos::ImageDrive drive(disc);
    if (drive.ready()) {
        (void)drive.totalBytes();
        try {
            walk(drive);
        } catch (const dos::Error&) {
        }
    }
#else
    (void)data;
    (void)size;
#endif
    return 0;
}
