// Driver for bench/catalogue.sh: the catalogue build of F4's offer (KATALOGERSTELLEN) from a
// drive E: mapped to a directory or an image, with the screen in memory, every notice
// answered at once and sounds taking no time.
//
//   catalogue_bench list  DRIVE PROGRAM_DIR   the listing F8 writes, as the archive BENCH
//   catalogue_bench build DRIVE PROGRAM_DIR   joins the FILES.BBS it names into BENCH.DAT;
//                                             prints "seconds=<wall> peak_kib=<peak RSS>"
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "dos/drives.h"
#include "dos/tree_listing.h"
#include "frame/program_state.h"
#include "pc/pc.h"
#include "search/catalogue_check.h"
#include "toolkit/toolkit.h"
#include "bench_support.h"

using frame::Programm;

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode != "list" && mode != "build") {
        std::fprintf(stderr, "usage: %s list|build DRIVE PROGRAM_DIR\n", argv[0]);
        return 2;
    }
    const fs::path drive = fs::absolute(argv[2]), programDir = fs::absolute(argv[3]);
    dos::DriveTable table;
    table.map('E', drive.string());
    if (mode == "list") {
        dos::Dos services{dos::Drives(table)};
        const auto e = services.drives().drive('E');
        if (!e) return 1;
        return dos::writeTreeListing(*e, 'E', programDir / "BENCH").lines > 0 ? 0 : 1;
    }

    bench::Program program(table, programDir);
    program.console.afterScript(pc::key::Enter);  // every notice is taken with Enter
    Programm& p = program.programm;
    p.CDROMLAUFWERK = "E:";
    p.AKTUELL = "BENCH";

    const auto start = std::chrono::steady_clock::now();
    search::KATALOGERSTELLEN(p);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    if (!fs::exists(programDir / "BENCH.DAT")) {
        std::fprintf(stderr, "no catalogue was built\n");
        return 1;
    }
    std::printf("seconds=%.3f peak_kib=%ld\n", wall.count(), bench::peakKib());
    return 0;
}
