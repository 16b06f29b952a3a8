// F2 as the program runs it: the name typed into the copy window's field, looked up in the
// loaded archive's listing, the file found copied into the target directory. Prints the
// time from the Enter that ends the name to the next name prompt, and the peak memory.
//
//   lookup_bench make DIR LINES [LONG_MB]   DIR/prog: a program directory whose loaded
//       archive CD1 has a listing of LINES lines and then "E:\LETZTE\ZIELDAT.ZIP" (with
//       LONG_MB, a line of that many megabytes without the name comes first); DIR/cd: the CD
//   lookup_bench run DIR NAME               prints "seconds=S peak_kib=K"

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
#include "frame/programm.h"
#include "pc/pc.h"
#include "pc/speaker.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kWanted = "E:\\LETZTE\\ZIELDAT.ZIP";

// Paths as "dir E:\*.* /S /B" writes them for a shareware CD: a directory line, then its
// files, names of one to eight letters and digits with the usual suffixes.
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
    inline static const std::string kSuffixes[] = {".ZIP", ".ZIP", ".ZIP", ".ARJ", ".LZH", ".EXE", ".TXT"};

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
    for (long i = 0; i < lines; ++i) listing << paths.next() << "\r\n";
    listing << kWanted << "\r\n";
    return listing ? 0 : 1;
}

int run(const fs::path& dir, const std::string& name) {
    dos::DriveTable table;
    table.map('C', dir.string());
    table.map('E', (dir / "cd").string());
    dos::Dos dosServices{dos::Drives(table)};
    bench::InstantClock clock;
    pc::SilentSpeaker speaker(clock);
    bench::ScriptConsole console;
    console.type(name);
    console.markStart();
    console.push(pc::key::Enter);
    console.afterScript(pc::key::Esc);  // the next name left empty: the run ends
    pc::Pc pc(console, speaker, clock);
    toolkit::Toolkit tk(pc, dosServices, dir / "prog");
    Programm programm(tk, dosServices);
    KOPIERENUN(programm);
    if (!console.finished() || !fs::exists(dir / "ZIEL" / "ZIELDAT.ZIP")) {
        std::cerr << "lookup_bench: the file was not copied\n";
        return 1;
    }
    std::printf("seconds=%.4f peak_kib=%ld\n", console.seconds(), bench::peakKib());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && (argc == 4 || argc == 5)) return make(argv[2], std::atol(argv[3]), argc == 5 ? std::atof(argv[4]) : 0);
    if (mode == "run" && argc == 4) return run(argv[2], argv[3]);
    std::cerr << "usage: lookup_bench make DIR LINES [LONG_MB] | run DIR NAME\n";
    return 2;
}
