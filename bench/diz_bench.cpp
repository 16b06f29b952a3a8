// Builds the catalogue of a CD directory the way F4 does when the archive has none: the
// listing of the CD is made first, then the catalogue check with its offer answered "Ja"
// and the build from the FILES.BBS, DESCRIPT.ION and FILE_ID.DIZ sources it finds. Keys
// come from a script, time and sound cost nothing, so the figure is the work of the build.
//
//   diz_bench CD_DIR PROGRAM_DIR   prints "seconds=<wall> peak_kib=<peak RSS> read_kib=<read>"
//                                  and leaves the catalogue in PROGRAM_DIR/BENCH.DAT
// read_kib is what the process read through system calls during the check and the build
// (the listing twice, the sources), from /proc/self/io.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "dos/dos.h"
#include "dos/host_drive.h"
#include "dos/tree_listing.h"
#include "frame/program_state.h"
#include "pc/pc.h"
#include "search/catalogue_check.h"
#include "toolkit/toolkit.h"

using frame::Programm;

namespace {

long long bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    for (std::string key; io >> key;) {
        long long value = 0;
        io >> value;
        if (key == "rchar:") return value;
    }
    return 0;
}

void writeLine(const std::filesystem::path& file, const std::string& line) {
    std::ofstream(file, std::ios::binary) << line << "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CD_DIR PROGRAM_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path cd = argv[1], programDir = argv[2];
    std::filesystem::create_directories(programDir);
    if (std::filesystem::exists(programDir / "BENCH.DAT")) {
        std::fprintf(stderr, "%s already holds a catalogue\n", argv[2]);
        return 1;
    }
    dos::writeTreeListing(dos::HostDrive(cd), 'E', programDir / "BENCH");
    writeLine(programDir / "!1", "BENCH   ");
    writeLine(programDir / "aktuell.cfg", "BENCH   ");

    dos::DriveTable table;
    table.map('E', cd.string());
    bench::Program program(table, programDir);
    // The three notices before the question, "Ja", then the insert box, ERFOLGREICH and the hint.
    for (int i = 0; i < 3; ++i) program.console.push(pc::key::Enter);
    program.console.push(pc::charKey('j'));
    for (int i = 0; i < 3; ++i) program.console.push(pc::key::Enter);
    Programm& p = program.programm;
    p.CDROMLAUFWERK = "E:";
    p.AKTUELL = "BENCH   ";

    const long long readBefore = bytesReadSoFar();
    const auto start = std::chrono::steady_clock::now();
    search::LIESNICHT(p);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    const long long read = bytesReadSoFar() - readBefore;

    if (!std::filesystem::exists(programDir / "BENCH.DAT")) {
        std::fprintf(stderr, "no catalogue was built\n");
        return 1;
    }
    std::printf("seconds=%.3f peak_kib=%ld read_kib=%lld\n", wall.count(), bench::peakKib(), read / 1024);
    return 0;
}
