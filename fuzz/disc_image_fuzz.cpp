// Every kind of dump file the drives know (cue sheets with their BIN files, Nero images,
// plain images) as a drive, whatever it holds: never a crash or a hang; a damaged one is
// simply not ready or gives read errors. The first byte chooses the kind from the drives'
// own table of kinds; a kind whose text names the files beside it (a cue sheet) gets the
// text up to the first NUL, and "cd.bin" the bytes after it, any other kind all the rest.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "disc/dump_kinds.h"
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

// The kinds of dump that are files, as the drives tell them apart.
std::vector<const disc::DumpKind*> fileKinds() {
    std::vector<const disc::DumpKind*> kinds;
    for (const disc::DumpKind& kind : disc::dumpKinds())
        if (!kind.device) kinds.push_back(&kind);
    return kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path scratch = scratchDirectory();
    if (size == 0) return 0;
    static const std::vector<const disc::DumpKind*> kinds = fileKinds();
    const disc::DumpKind& kind = *kinds[data[0] % kinds.size()];
    const fs::path disc = scratch / ("cd" + std::string(kind.extension.empty() ? ".iso" : kind.extension));
    if (kind.namesFilesBeside) {
        std::size_t text = 1;
        while (text < size && data[text] != 0) ++text;
        writeFile(disc, data + 1, text - 1);
        writeFile(scratch / "cd.bin", data + std::min(text + 1, size), size - std::min(text + 1, size));
    } else {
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
    return 0;
}
