// The catalogue searches as the program runs them: the term typed into the search field,
// the catalogues searched (F5: all eight archives, F4: the loaded one), the hits written to
// the result file. Prints the time from the Enter that ends the term to the viewer waiting
// with the result, the hits and the peak memory; sounds and pauses take no time.
//
//   search_bench make DIR MEGABYTES SEED copies|links [LONG_MB]   eight archives CD1..CD8
//       in DIR, CD1 loaded, each with the same catalogue of MEGABYTES made from SEED's lines
//       (eight files, or links of one); with LONG_MB it starts with one line of that many
//       megabytes that ends in "Akisoft"
//   search_bench all DIR TERM    F5;  prints "seconds written limit peak_kib": the hit
//                                lines in the result (no more than the viewer's limit of
//                                lines, which it also prints); the result is kept as
//                                DIR/result
//   search_bench one DIR TERM    F4 on CD1

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "bench_support.h"
#include "dos/cp437.h"
#include "dos/dos.h"
#include "dos/drives.h"
#include "frame/program_state.h"
#include "pc/pc.h"
#include "pc/speaker.h"
#include "search/search.h"
#include "search/viewer.h"
#include "toolkit/toolkit.h"

using frame::Programm;

namespace fs = std::filesystem;

namespace {

std::size_t countLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

int make(const fs::path& dir, double megabytes, const fs::path& seed, bool copies, double longMegabytes) {
    std::ifstream in(seed, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string lines = text.str();
    if (lines.empty()) {
        std::cerr << "search_bench: empty seed " << seed << '\n';
        return 1;
    }
    fs::create_directories(dir);
    const auto bytes = static_cast<std::uintmax_t>(megabytes * 1024 * 1024);
    {
        std::ofstream catalogue(dir / "CD1.DAT", std::ios::binary);
        if (longMegabytes > 0)
            catalogue << std::string(static_cast<std::size_t>(longMegabytes * 1024 * 1024), 'x') << "Akisoft\r\n";
        for (std::uintmax_t written = 0; written < bytes; written += lines.size()) catalogue << lines;
        catalogue << '\x1A';
    }
    for (int slot = 1; slot <= 8; ++slot) {
        const std::string number = std::to_string(slot);
        const std::string name = "CD" + number;
        std::ofstream(dir / ("!" + number), std::ios::binary) << name << std::string(8 - name.size(), ' ') << "\r\n";
        std::ofstream(dir / name, std::ios::binary) << "E:\\FILES.BBS\r\n";
        if (slot > 1 && copies) fs::copy_file(dir / "CD1.DAT", dir / (name + ".DAT"));
        if (slot > 1 && !copies) fs::create_hard_link(dir / "CD1.DAT", dir / (name + ".DAT"));
    }
    std::ofstream(dir / "aktuell.cfg", std::ios::binary) << "CD1     \r\n";
    return 0;
}

int run(const fs::path& dir, const std::string& term, bool all) {
    dos::DriveTable table;
    table.map('C', dir.string());
    bench::Program program(table, dir);
    bench::ScriptConsole& console = program.console;
    console.type(dos::cp437(term));
    console.markStart();
    console.push(pc::key::Enter);
    console.afterScript(pc::key::Esc);  // leaves the viewer, or the box for too many hits
    // The result without its frame: per archive two rules, the separator and the footer,
    // then the end line and an empty line; for one archive also an empty line.
    const fs::path result = dir / (all ? "finde.dat" : "finde.ein");
    const std::size_t frameLines = all ? 8 * 4 + 2 : 7;
    std::size_t written = 0;
    console.atEnd([&] {
        written = countLines(result) - frameLines;
        fs::copy_file(result, dir / "result", fs::copy_options::overwrite_existing);
    });
    Programm& programm = program.programm;
    if (all) {
        search::ALLEKATALOGE(programm);
    } else {
        programm.AKTUELL = "CD1     ";
        search::NURARCHIV(programm);
    }
    if (!console.finished()) {
        std::cerr << "search_bench: the search did not run\n";
        return 1;
    }
    std::printf("%.4f %zu %zu %ld\n", console.seconds(), written, search::kMostResultLines, bench::peakKib());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const std::string sharing = argc > 5 ? argv[5] : "";
    if (mode == "make" && (argc == 6 || argc == 7) && (sharing == "copies" || sharing == "links"))
        return make(argv[2], std::atof(argv[3]), argv[4], sharing == "copies", argc == 7 ? std::atof(argv[6]) : 0);
    if ((mode == "all" || mode == "one") && argc == 4) return run(argv[2], argv[3], mode == "all");
    std::cerr << "usage: search_bench make DIR MEGABYTES SEED copies|links [LONG_MB] | all DIR TERM | one DIR TERM\n";
    return 2;
}
