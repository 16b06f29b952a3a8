#pragma once
// The command line beside the screens, for shells and scripts, without a terminal:
//
//   cdarchiv --search TERM   catalogue lines holding TERM, as F5 finds them
//   cdarchiv --locate TEXT   listing paths holding TEXT
//   cdarchiv --archive DISC [NAME]...   discs archived as F8 archives them
//   cdarchiv --copy ARCHIVE PATH [TARGET]   a file fetched from an archive's disc
//   cdarchiv --help | --version
//
// The searches and --copy only read: nothing of the program directory is written, created
// or locked, so they run beside the full-screen program. --archive takes the program
// directory's lock, as the full-screen program does. --dir and --shelf choose the archives
// (cli/call.h, cli/shelf.h).

#include <filesystem>
#include <functional>
#include <optional>

#include "frame/program_directory.h"

namespace cli {

// Exit statuses of a command-line call.
inline constexpr int kFound = 0;
inline constexpr int kNothingFound = 1;  // nothing found; some discs not archived; not on the disc
inline constexpr int kFailed = 2;        // a wrong call, or files that could not be read

// Where the full-screen program is asked to run: --dir DIR or --shelf DIR, or neither.
struct FullScreenPlace {
    std::optional<std::filesystem::path> dir, shelf;
};

// The full-screen program's call: no argument, or "--dir DIR" or "--shelf DIR" alone.
// False for every other call, which main() below answers.
bool isFullScreenCall(int argc, const char* const argv[], FullScreenPlace& place);

// What a command does with the program directory it asks for.
enum class DirectoryUse { Read, Archive };

// The program directory of `places` for a command. On the first use of the data directory
// while an earlier version's build tree holds archives, --archive moves them as the
// full-screen start does (under the directory's lock) and tells on stderr what moved and
// what stayed; a command that only reads moves nothing and tells where they lie. Throws
// dos::Error when the data directory cannot be made for the move.
std::filesystem::path programDirectoryFor(const frame::ProgramPlaces& places, DirectoryUse use);

// argv as main() gets it, with at least one argument after the program's name.
// programDirectory is asked only by the commands that read archives; it may throw.
// Answers go to stdout, messages to stderr; the result is the exit status.
int main(int argc, const char* const argv[], const std::function<std::filesystem::path(DirectoryUse)>& programDirectory);

}  // namespace cli
