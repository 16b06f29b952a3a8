#pragma once
// The command line beside the screens: answers from the archives of the program directory
// for shells and scripts, without a terminal. It only reads: no file of the program
// directory is written, created or locked, so it runs beside the full-screen program.
//
//   cdarchiv --search TERM   catalogue lines holding TERM, as F5 finds them
//   cdarchiv --locate TEXT   listing paths holding TEXT
//   cdarchiv --help | --version

#include <filesystem>
#include <functional>

namespace cli {

// Exit statuses of a command-line call.
inline constexpr int kFound = 0;
inline constexpr int kNothingFound = 1;
inline constexpr int kFailed = 2;  // a wrong call, or files that could not be read

// argv as main() gets it, with at least one argument after the program's name.
// programDirectory is asked only by the commands that read archives; it may throw.
// Answers go to stdout, messages to stderr; the result is the exit status.
int main(int argc, const char* const argv[], const std::function<std::filesystem::path()>& programDirectory);

}  // namespace cli
