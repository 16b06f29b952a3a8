#pragma once
// Where the program keeps its files and where it finds its help file. The full-screen
// program and the command line both ask here, so they always agree.
//
// The program directory is, in this order:
//   1. $CDARCHIV_DIR, when set (set but empty is refused: a script's unset variable must
//      not send the archives somewhere else);
//   2. the directory of the running executable, when the marker file cdarchiv.portable
//      lies beside it (a portable copy on a stick, say);
//   3. otherwise $XDG_DATA_HOME/cdarchiv, by default ~/.local/share/cdarchiv: an installed
//      program and a build tree alike, so deleting a build tree loses no archive.
// On a shelf ($CDARCHIV_SHELF without $CDARCHIV_DIR, or --shelf) it is a box of the shelf.
// The help file comes from beside the executable or from PREFIX/share/cdarchiv, never from
// the current directory.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frame {

inline constexpr std::string_view kHelpFileName = "rt.pth";
inline constexpr std::string_view kPortableMarker = "cdarchiv.portable";

// What the choice depends on; `ofThisProcess` reads it from the running process.
struct ProgramEnvironment {
    std::filesystem::path executable;         // absolute path of the running program
    std::optional<std::string> cdarchivDir;   // $CDARCHIV_DIR
    std::optional<std::string> xdgDataHome;   // $XDG_DATA_HOME
    // $HOME when it is an absolute path, else the home of the user's password entry when
    // that is; none otherwise (a relative home would mean a different place in every
    // current directory).
    std::optional<std::filesystem::path> home;
    static ProgramEnvironment ofThisProcess();  // throws std::runtime_error without /proc/self/exe
};

struct ProgramPlaces {
    std::filesystem::path directory;  // the program directory (host path)
    std::filesystem::path helpFile;   // the help file to show on F1 (it may be missing)
    // The executable's directory when the program directory is the user's data directory:
    // where versions before the portable marker kept their files (a build tree). Empty
    // otherwise.
    std::filesystem::path formerDirectory;

    // laufwerke.cfg there, in its existing spelling.
    std::filesystem::path driveTable() const;
};

// Throws std::runtime_error (UTF-8) for an empty $CDARCHIV_DIR, and without $CDARCHIV_DIR
// or a portable marker when neither the XDG data home nor a home is an absolute path.
ProgramPlaces findProgramPlaces(const ProgramEnvironment& environment);
ProgramPlaces findProgramPlaces();  // of this process

// The shelf the full-screen program works on without --dir or --shelf: $CDARCHIV_SHELF,
// when it is set and not empty and $CDARCHIV_DIR is not set.
std::optional<std::filesystem::path> shelfOfThisProcess();
// The places on a shelf: the box opened last there, else 01 (frame/shelf.h).
ProgramPlaces findProgramPlacesOnShelf(const ProgramEnvironment& environment, const std::filesystem::path& shelf);

// Makes the program directory ready for the full-screen program: creates it with its
// parents when it is missing (a first start), and makes sure this user can write it.
// Throws dos::Error, naming the directory, when it cannot be made or written, and
// std::runtime_error for a shelf's root.
void prepareProgramDirectory(const ProgramPlaces& places);
// The same for a box of a shelf, made as a real directory of the shelf, never through a
// link, and noted as the box opened last.
void prepareBox(const std::filesystem::path& shelf, const std::filesystem::path& box);

// What moving an earlier version's files did.
struct FormerFilesMove {
    std::filesystem::path from;     // formerDirectory, when anything was there to move
    int moved = 0;                  // files moved
    std::vector<std::string> left;  // what stayed there, as it failed (an archive's name, a file's)
};

// Whether the data directory holds no archive yet while an earlier version's build tree
// (formerDirectory) holds some: the case in which its files move.
bool formerProgramFilesWaiting(const ProgramPlaces& places);

// The first start with the user's data directory moves the archives and settings that an
// earlier version kept in formerDirectory (no archive in the data directory yet, none of
// those versions running there). An archive moves with all of its files or stays with all
// of them: one that cannot move (a full disc, say, or a namesake already there) stays in
// formerDirectory and is named in `left`, as is a settings file that cannot move.
FormerFilesMove moveFormerProgramFiles(const ProgramPlaces& places);

}  // namespace frame
