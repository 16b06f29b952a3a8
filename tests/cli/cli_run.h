#pragma once
// Runs the command line as main() does, with stdout and stderr caught.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/rig.h"

namespace clitest {

struct Result {
    int status;
    std::string out, err;
};

// The program directory, asked for only without --dir and --shelf, does not exist.
inline Result cdarchiv(std::vector<std::string> args) {
    args.insert(args.begin(), "cdarchiv");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = cli::main(static_cast<int>(argv.size()), argv.data(), [](cli::DirectoryUse) { return std::filesystem::path("/nonexistent"); });
    const std::string out = testing::internal::GetCapturedStdout();
    return {status, out, testing::internal::GetCapturedStderr()};
}

// A CD as a directory: two files and a FILES.BBS with a continuation line.
inline void makeCd(const std::filesystem::path& cd) {
    rig::writeFile(cd / "README.TXT", "Willkommen");
    rig::writeFile(cd / "GAMES" / "DOOM.ZIP", "PK\x03\x04");
    rig::writeFile(cd / "GAMES" / "FILES.BBS", rig::crlf({"DOOM.ZIP    Doom", "            levels"}));
}

}  // namespace clitest
