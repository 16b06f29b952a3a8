// cdarchiv: wires the real back ends together, runs the program, restores the terminal.

#include <malloc.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "cli/cli.h"
#include "dos/cp437.h"
#include "dos/directory_lock.h"
#include "dos/dos.h"
#include "dos/drives.h"
#include "dos/errors.h"
#include "frame/program_directory.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "menu/main_menu.h"
#include "pc/clock.h"
#include "pc/code_page.h"
#include "pc/pc.h"
#include "pc/speaker.h"
#include "pc/terminal.h"
#include "pc/terminal_console.h"
#include "pc/terminal_kind.h"
#include "toolkit/toolkit.h"

using frame::Programm;

namespace {

// The character set of the whole screen: code page 437, or the one $CDARCHIV_CODEPAGE
// names, as DOS's code page switch chose it for everything the screen shows.
pc::CodePage screenCodePage() {
    const char* chosen = std::getenv("CDARCHIV_CODEPAGE");
    if (!chosen || !*chosen) return pc::CodePage::Cp437;
    if (const auto codePage = pc::codePageNumbered(chosen)) return *codePage;
    throw std::runtime_error("CDARCHIV_CODEPAGE nennt keine der Codepages 437, 850, 852, 866, 737.");
}

// One box (or the one program directory) from start-up to its end: its own lock, drive
// table, loaded archive and settings. Returns the box to open next, or nothing at the end.
std::optional<std::filesystem::path> runBox(const frame::ProgramPlaces& places, const std::optional<std::filesystem::path>& shelf,
                                            const frame::ProgramEnvironment& environment, pc::Pc& pc, pc::CodePage codePage) {
    if (shelf) frame::prepareBox(*shelf, places.directory);
    else frame::prepareProgramDirectory(places);
    const dos::DirectoryLock oneRunPerDirectory(places.directory, shelf ? dos::LastLink::Refuse : dos::LastLink::Follow);
    const frame::FormerFilesMove formerMove = frame::moveFormerProgramFiles(places);
    // Without any absolute home, C: starts as the root, read-only for most users.
    dos::Dos dosServices(dos::Drives::fromFile(places.driveTable(), environment.home.value_or("/")));
    toolkit::Toolkit tk(pc, places.directory);
    Programm programm(tk, dosServices);
    programm.codePage = codePage;
    programm.helpFile = places.helpFile;
    programm.shelf = shelf.value_or(std::filesystem::path());
    programm.formerMove = formerMove;
    return menu::runProgram(programm);
}

// --dir stands for $CDARCHIV_DIR, --shelf for $CDARCHIV_SHELF.
int run(const cli::FullScreenPlace& place) {
    if (const char* term = std::getenv("TERM"); term && !pc::addressesCursor(term))
        throw std::runtime_error(std::string("das Terminal „") + term +
                                 "“ kann den Cursor nicht setzen; das Programm im Vollbild braucht ein Terminal wie xterm.");
    const pc::CodePage codePage = screenCodePage();
    pc::Terminal terminal;
    frame::ProgramEnvironment environment = frame::ProgramEnvironment::ofThisProcess();
    if (place.dir) environment.cdarchivDir = place.dir->string();
    std::optional<std::filesystem::path> shelf = place.shelf ? std::filesystem::absolute(*place.shelf) : std::optional<std::filesystem::path>();
    if (!shelf && !place.dir) shelf = frame::shelfOfThisProcess();
    frame::ProgramPlaces places = shelf ? frame::findProgramPlacesOnShelf(environment, *shelf) : frame::findProgramPlaces(environment);
    pc::SystemClock clock;
    const char* soundSetting = std::getenv("CDARCHIV_SOUND");
    const bool remoteSession = std::getenv("SSH_CONNECTION") != nullptr;
    auto speaker = pc::openSpeaker(pc::soundChoiceNamed(soundSetting ? soundSetting : ""), remoteSession, clock,
                                   [&terminal] { terminal.ringBell(); });
    pc::TerminalConsole console(terminal, clock, codePage);
    pc::Pc pc(console, *speaker, clock);
    while (const std::optional<std::filesystem::path> next = runBox(places, shelf, environment, pc, codePage))
        places.directory = *next;
    console.leave();  // the cleared end screen, before the terminal is restored
    return 0;
}

// Everything is destroyed, the terminal restored, before these messages go out.
int fail(const std::string& utf8Message) {
    std::fprintf(stderr, "cdarchiv: %s\n", utf8Message.c_str());
    return EXIT_FAILURE;
}

// Opening /dev/tty without a controlling terminal (a cron job, ssh without -t) fails with
// these; "Laufwerk nicht bereit" would mislead there.
std::string terminalProblem(const pc::TerminalError& e) {
    if (e.code() == 0) return e.what();
    const bool noTerminal = e.code() == ENXIO || e.code() == ENOTTY || e.code() == ENODEV;
    return std::string(e.what()) + ": " + (noTerminal ? "kein Terminal zugeordnet" : dos::cp437ToUtf8(dos::reasonFor(e.code())));
}

}  // namespace

int main(int argc, char* argv[]) {
    // Pieces of 128 KiB and more come from the system and go back to it when freed. The C
    // library would otherwise raise that bound to the largest piece freed so far, and the
    // search threads, which format found lines of up to 64 KiB (three times that in UTF-8)
    // and free them again, would each keep such pieces in their own heaps: over 16 MiB
    // with every line a hit.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // One heap for all threads: the search threads fill slots of found lines that the
    // caller frees, and a heap of each thread's own would keep the most that thread ever
    // held, which adds up past 16 MiB with millions of hits, though the slots held at any
    // one time stay within the scan's memory budget.
    mallopt(M_ARENA_MAX, 1);
    // A write past the file-size limit must fail like a full disk (and get its notice, or
    // its message on the command line), not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Other arguments than --dir or --shelf ask the command line, which needs no terminal.
    cli::FullScreenPlace place;
    if (!cli::isFullScreenCall(argc, argv, place))
        return cli::main(argc, argv, [](cli::DirectoryUse use) { return cli::programDirectoryFor(frame::findProgramPlaces(), use); });
    try {
        return run(place);
    } catch (const pc::TerminalError& e) {
        return fail("braucht ein Terminal (" + terminalProblem(e) + ").");
    } catch (const dos::Error& e) {
        return fail(dos::cp437ToUtf8("Fehler beim " + e.operation() + ": " + e.name() + ": " + e.reason()));
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
