// DOS path resolution against a small tree: whatever the text, the result stays on its
// drive (no component can climb out or carry a separator), and nothing crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "dos/dos.h"
#include "dos/errors.h"

namespace fs = std::filesystem;

namespace {

// Takes the raw input bytes as path text and hands them in turn to resolve, findFirst and
// openRead. The scratch tree and the drives C and E mapped into it are built on the first input
// and shared by later ones. A resolved path with a bad component traps, while a dos::Error from
// opening or reading is a normal outcome.
fs::path makeTree() {
    std::string pattern = (fs::temp_directory_path() / "cdarchiv-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    fs::path root = pattern;
    fs::create_directories(root / "Games" / "Doom");
    fs::create_directories(root / "dsinfo");
    std::ofstream(root / "Games" / "Doom" / "DOOM.ZIP") << "zip";
    std::ofstream(root / "dsinfo" / "dskat.txt") << "x";
    std::ofstream(root / "FILES.BBS") << "DOOM.ZIP  the game\r\n";
    // Leads back to the root, so loop\loop\Games on C: names the same folder as Games.
    fs::create_directory_symlink(root, root / "loop");
    return root;
}

bool staysOnDrive(const dos::DrivePath& path) {
    for (const auto& component : path) {
        if (component.empty() || component == "." || component == "..") return false;
        if (component.find('/') != std::string::npos || component.find('\\') != std::string::npos) return false;
        if (component.find('\0') != std::string::npos) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path root = makeTree();
    static dos::Dos dosServices = [] {
        dos::DriveTable table;
        table.map('C', root.string());
        // E: starts inside the tree of C:, so one ".." too many would reach existing files such as
        // FILES.BBS.
        table.map('E', (root / "Games").string());
        return dos::Dos(dos::Drives(table, "/nonexistent-mounts"));
    }();

    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto location = dosServices.resolve(text)) {
        if (!staysOnDrive(location->path)) __builtin_trap();
    }
    (void)dosServices.findFirst(text);
    // A dos::Error is expected only here; thrown by resolve or findFirst above, it would go
    // uncaught and end the run.
    try {
        auto reader = dosServices.openRead(text);
        char buffer[64];
        while (reader->read(buffer, sizeof buffer) > 0) {
        }
    } catch (const dos::Error&) {
    }
    return 0;
}
