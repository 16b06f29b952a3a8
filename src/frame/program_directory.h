#pragma once
// Where the program keeps its files and where it finds its help file. The full-screen
// program and the command line both ask here, so they always agree.
//
// The program directory is, in this order:
//   1. $CDARCHIV_DIR, when set and not empty;
//   2. the directory of the running executable, when the help file lies beside it (the
//      build directory, a copied portable directory);
//   3. for an installed program (PREFIX/bin/cdarchiv with PREFIX/share/cdarchiv/rt.pth)
//      $XDG_DATA_HOME/cdarchiv, by default ~/.local/share/cdarchiv.
// The help file comes from beside the executable or from PREFIX/share/cdarchiv, never from
// the current directory.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace frame {

inline constexpr std::string_view kHelpFileName = "rt.pth";

// What the choice depends on; `ofThisProcess` reads it from the running process.
struct ProgramEnvironment {
    std::filesystem::path executable;         // absolute path of the running program
    std::optional<std::string> cdarchivDir;   // $CDARCHIV_DIR
    std::optional<std::string> xdgDataHome;   // $XDG_DATA_HOME
    std::filesystem::path home;               // $HOME, else the user's password entry
    static ProgramEnvironment ofThisProcess();  // throws std::runtime_error without /proc/self/exe
};

struct ProgramPlaces {
    std::filesystem::path directory;  // the program directory (host path)
    std::filesystem::path helpFile;   // the help file to show on F1 (it may be missing)
};

ProgramPlaces findProgramPlaces(const ProgramEnvironment& environment);
ProgramPlaces findProgramPlaces();  // of this process

// Creates the program directory with its parents when it is missing (a first start of an
// installed program). Throws dos::Error when it cannot be made.
void createProgramDirectory(const ProgramPlaces& places);

}  // namespace frame
