// The lookups in an archive's listing as the program runs them. F2: the name typed into
// the copy window's field, looked up in the loaded archive's listing, the file found
// copied into the target directory. The catalogue check of F4 for an archive without a
// catalogue: the listing searched for a FILES.BBS, the offer to build the catalogue
// declined. Each prints the time from its start to its end and the peak memory.
//
//   lookup_bench make DIR LINES [LONG_MB]   DIR/prog: a program directory whose loaded
//       archive CD1 has a listing of LINES lines, the last two "E:\LETZTE\FILES.BBS" and
//       "E:\LETZTE\ZIELDAT.ZIP" (with LONG_MB, a line of that many megabytes comes
//       first); DIR/cd: the CD
//   lookup_bench copy DIR NAME   F2 for NAME;       prints "seconds=S peak_kib=K"
//   lookup_bench check DIR       F4's catalogue check

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "bench_support.h"
#include "copy/copy.h"
#include "dos/dos.h"
#include "dos/drives.h"
#include "frame/program_state.h"
#include "pc/pc.h"
#include "pc/speaker.h"
#include "search/search.h"
#include "toolkit/toolkit.h"

using frame::Programm;

namespace fs = std::filesystem;

namespace {

constexpr const char* kWanted = "E:\\LETZTE\\ZIELDAT.ZIP";
constexpr const char* kFilesBbs = "E:\\LETZTE\\FILES.BBS";

// Paths as "dir E:\*.* /S /B" writes them for a shareware CD: a directory line, then its
// files, names of one to eight letters and digits with common suffixes.
class ListingLines {
public:
    std::string next() {
        if (filesLeft_ == 0) {
            directory_ = "E:\\" + kAreas[random() % std::size(kAreas)] + "\\" + name();
            filesLeft_ = 20 + random() % 80;
            return directory_;
        }
        --filesLeft_;
        return directory_ + "\\" + name() + kSuffixes[random() % std::size(kSuffixes)];
    }

private:
    inline static const std::string kAreas[] = {"GAMES", "UTIL", "WINDOWS", "GRAFIK", "SOUND", "TEXT", "PROGRAM", "OS2"};
    // No suffix of an archive the catalogue build reads: the catalogue check must read on
    // to the FILES.BBS near the end.
    inline static const std::string kSuffixes[] = {".ARJ", ".ARJ", ".EXE", ".COM", ".TXT", ".DOC", ".GIF"};

    unsigned random() {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 8) & 0xFFFFFF;
    }
    std::string name() {
        static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::string out(1 + random() % 8, ' ');
        for (char& ch : out) ch = kChars[random() % 36];
        return out;
    }

    unsigned state_ = 1;
    std::string directory_;
    unsigned filesLeft_ = 0;
};

int make(const fs::path& dir, long lines, double longMegabytes) {
    const fs::path prog = dir / "prog", cd = dir / "cd";
    fs::create_directories(prog);
    fs::create_directories(cd / "LETZTE");
    std::ofstream(cd / "LETZTE" / "ZIELDAT.ZIP", std::ios::binary) << "the file found\r\n";
    std::ofstream(prog / "cdrom.cfg", std::ios::binary) << "E:\r\n";
    std::ofstream(prog / "ziel.cfg", std::ios::binary) << "C:\\ZIEL\r\n";
    std::ofstream(prog / "archiv.nr", std::ios::binary) << "0\r\n";
    std::ofstream(prog / "aktuell.cfg", std::ios::binary) << "CD1     \r\n";
    std::ofstream(prog / "!1", std::ios::binary) << "CD1     \r\n";
    std::ofstream listing(prog / "CD1", std::ios::binary);
    if (longMegabytes > 0) listing << "E:\\" << std::string(static_cast<std::size_t>(longMegabytes * 1024 * 1024), 'X') << "\r\n";
    ListingLines paths;
    for (long i = 2; i < lines; ++i) listing << paths.next() << "\r\n";
    listing << kFilesBbs << "\r\n" << kWanted << "\r\n";
    return listing ? 0 : 1;
}

// The program objects for a run on DIR: C: is DIR, E: the CD.
dos::DriveTable drivesFor(const fs::path& dir) {
    dos::DriveTable table;
    table.map('C', dir.string());
    table.map('E', (dir / "cd").string());
    return table;
}

struct Run : bench::Program {
    explicit Run(const fs::path& dir) : Program(drivesFor(dir), dir / "prog") {}
};

int report(const Run& run) {
    std::printf("seconds=%.4f peak_kib=%ld\n", run.console.seconds(), bench::peakKib());
    return 0;
}

int copyNamed(const fs::path& dir, const std::string& name) {
    Run run(dir);
    run.console.type(name);
    run.console.markStart();
    run.console.push(pc::key::Enter);
    run.console.afterScript(pc::key::Esc);  // the next name left empty: the run ends
    copy::KOPIERENUN(run.programm);
    if (!run.console.finished() || !fs::exists(dir / "ZIEL" / "ZIELDAT.ZIP")) {
        std::cerr << "lookup_bench: the file was not copied\n";
        return 1;
    }
    return report(run);
}

int check(const fs::path& dir) {
    fs::remove(dir / "prog" / "CD1.DAT");
    Run run(dir);
    run.console.markStart();
    run.console.afterScript(pc::key::Esc);  // every notice taken, the offer declined
    const auto start = bench::Clock::now();
    run.programm.AKTUELL = "CD1     ";
    search::NURARCHIV(run.programm);
    const std::chrono::duration<double> seconds = bench::Clock::now() - start;
    // Found: three notices and the question; not found, the one notice that says so.
    if (run.console.waitsAfterScript() < 4 || fs::exists(dir / "prog" / "CD1.DAT")) {
        std::cerr << "lookup_bench: the listing's FILES.BBS was not found\n";
        return 1;
    }
    std::printf("seconds=%.4f peak_kib=%ld\n", seconds.count(), bench::peakKib());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && (argc == 4 || argc == 5)) return make(argv[2], std::atol(argv[3]), argc == 5 ? std::atof(argv[4]) : 0);
    if (mode == "copy" && argc == 4) return copyNamed(argv[2], argv[3]);
    if (mode == "check" && argc == 3) return check(argv[2]);
    std::cerr << "usage: lookup_bench make DIR LINES [LONG_MB] | copy DIR NAME | check DIR\n";
    return 2;
}
