// A CD image drive over arbitrary image bytes: never crashes, whatever the volume
// descriptors, directory records and Rock Ridge fields hold; a damaged image is simply not
// ready or gives read errors.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dos/drive.h"
#include "dos/errors.h"

#include "dos/image_drive.h"

namespace fs = std::filesystem;

namespace {

fs::path scratchImage() {
    std::string pattern = (fs::temp_directory_path() / "cdarchiv-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern) / "cd.iso";
}

// Walks the tree like a listing and reads every file's start, within bounds.
void walk(const dos::Drive& drive, dos::DrivePath& dir, int depth, int& budget) {
    if (depth > 8) return;
    for (const dos::Entry& entry : drive.list(dir)) {
        if (--budget < 0) return;
        dir.push_back(entry.name);
        try {
            if (entry.directory && !entry.symlink) {
                walk(drive, dir, depth + 1, budget);
            } else if (!entry.directory) {
                auto reader = drive.openRead(dir);
                char buffer[4096];
                for (int blocks = 0; blocks < 16 && reader->read(buffer, sizeof buffer) > 0; ++blocks) {
                }
            }
        } catch (const dos::Error&) {
        }
        dir.pop_back();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path image = scratchImage();
    {
        std::ofstream out(image, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    dos::ImageDrive drive(image);
    if (!drive.ready()) return 0;
    (void)drive.totalBytes();
    try {
        dos::DrivePath root;
        int budget = 500;
        walk(drive, root, 0, budget);
    } catch (const dos::Error&) {
    }
    return 0;
}
