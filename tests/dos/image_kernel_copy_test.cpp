// A file of a disc image of plain sectors lies in the image byte for byte: a copy of it is
// made by the kernel straight from the image, onto an existing target too. Raw sectors hold
// their data between headers, so their files pass through the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dos/image_drive.h"
#include "dos/io.h"
#include "support/disc_dumps.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;

// Bytes whose every block differs from the next, so that a block read from the wrong place shows.
std::string numberedBytes(std::size_t n) {
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i) bytes[i] = char((i * 2654435761u) >> 13);
    return bytes;
}

TEST(ImageKernelCopy, AFileOfPlainSectorsIsCopiedFromTheImageItself) {
    if (std::system("command -v genisoimage >/dev/null 2>&1") != 0) GTEST_SKIP() << "genisoimage is not installed";
    rig::TempDir temp;
    const std::string data = numberedBytes(300 * 1000 + 17);
    rig::writeFile(temp.path() / "tree" / "DATEI.BIN", data);
    const fs::path iso = temp.path() / "cd.iso";
    const std::string command = "genisoimage -quiet -o '" + iso.string() + "' '" + (temp.path() / "tree").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    rig::writeFile(temp.path() / "cd.bin", rig::rawSectors(rig::readFile(iso), rig::Sectors::mode1Raw));
    rig::writeFile(temp.path() / "cd.cue", rig::cueSheet("cd.bin", "MODE1/2352"));

    for (const auto& [dump, kernel] : {std::pair{"cd.iso", true}, {"cd.cue", false}}) {
        SCOPED_TRACE(dump);
        const dos::ImageDrive drive(temp.path() / dump);
        const auto source = drive.openRead({"DATEI.BIN"});
        EXPECT_EQ(source->hostBytes().has_value(), kernel);
        const fs::path target = temp.path() / "DATEI.BIN";
        rig::writeFile(target, "the older file");
        const auto writer = dos::createHostFile(target, "DATEI.BIN");
        EXPECT_EQ(writer->copyFrom(*source, 0, data.size()), kernel);
        if (!kernel) writer->write(data.data(), data.size());
        writer->commit();
        EXPECT_EQ(rig::readFile(target), data);
    }
}

}  // namespace
