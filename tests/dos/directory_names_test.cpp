/*
 * Checks DirectoryNames, which reads a directory once, against the functions that look at the disk
 * on every call. The directory is filled before the object is made, because later entries would be
 * seen only by the other side.
 */
#include "dos/directory_names.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/find.h"
#include "support/rig.h"

namespace {

namespace fs = std::filesystem;

// Read once, the directory answers every question as a reading of its own would.
TEST(DirectoryNames, AnswersAsAFreshLookAtTheDirectoryWould) {
    rig::TempDir dir;
    // Pegasus.DAT and PEGASUS.dat are two files only where the host's file system tells case
    // apart.
    for (const char* name : {"!1", "!3.bak", "Pegasus.DAT", "PEGASUS.dat", "pegasus", "Preis€.txt", "Größe.txt", ".hidden"})
        rig::writeFile(dir.path() / name, "");
    fs::create_directory(dir.path() / "!2");
    fs::create_symlink("Pegasus.DAT", dir.path() / "Link.DAT");
    const dos::DirectoryNames names(dir.path());

    for (const std::string pattern : {"!1", "!2", "!3", "!3.*", "!4", "!*.*", "*.dat", "PREIS?.TXT", "*.*", "LINK.*"})
        EXPECT_EQ(names.anyMatches(pattern), dos::existsInDirectory(dir.path(), pattern)) << pattern;

    const auto holdsByFind = [&](const std::string& name) {
        const auto found = dos::findInDirectory(dir.path(), "*.*");
        return std::any_of(found.begin(), found.end(), [&](const std::string& entry) { return dos::upcase(entry) == dos::upcase(name); });
    };
    // PREIS?.TXT asks for Preis€.txt, whose euro sign has no place in code page 437 and becomes a
    // question mark.
    for (const std::string& name : {std::string("PEGASUS.DAT"), std::string("pegasus.dat"), std::string("PEGASUS"), std::string("!2"),
                                   std::string("PREIS?.TXT"), dos::cp437("GRÖßE.TXT"), std::string("LINK.DAT"), std::string("FEHLT")}) {
        EXPECT_EQ(names.holds(name), holdsByFind(name)) << name;
        EXPECT_EQ(names.entryPath(name), dos::entryPath(dir.path(), name)) << name;
    }
    // Of the two, PEGASUS.dat sorts first, since E (0x45) comes before e (0x65).
    EXPECT_EQ(names.entryPath("pegasus.dat"), dir.path() / "PEGASUS.dat");  // the first host name of the equals
    EXPECT_THROW(names.entryPath("../x"), dos::Error);
    // A missing directory counts as empty and does not throw.
    EXPECT_FALSE(dos::DirectoryNames(dir.path() / "fehlt").anyMatches("*.*"));
}

}  // namespace
