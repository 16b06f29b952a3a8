#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cli/archive_command.h"
#include "cli/archive_names.h"
#include "cli/call.h"
#include "cli/cli.h"
#include "cli/copy_command.h"
#include "cli/duplicates.h"
#include "cli/export_command.h"
#include "cli/folder_listing.h"
#include "cli/hit_writer.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/printable.h"
#include "cli/relink_command.h"
#include "cli/search_command.h"
#include "cli/shelf.h"
#include "dos/errors.h"
#include "frame/program_directory.h"
#include "frame/program_files.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

// What --help says after the lists of commands and options.
constexpr std::string_view kUsageNotes =
    "Jeder Treffer steht auf einer Zeile: der Archivname, ein Tabulator, dann die ganze\n"
    "Katalogzeile oder der Pfad. Die Archive kommen in der Reihenfolge ihrer Nummern, die\n"
    "Zeilen in der Reihenfolge der Datei. Groß- und Kleinschreibung zählen nicht, auch bei\n"
    "ä ö ü é ñ å ç; ein Katalog, der mit --codepage archiviert ist, wird in seiner Codepage\n"
    "gelesen, mit deren Buchstaben. Leerzeichen im Suchbegriff fallen weg wie in der Suche\n"
    "mit F5 (WIN 95 sucht WIN95); der Text von --locate bleibt, wie er ist. Mit --json hat jedes\n"
    "Objekt \"archive\", auf einem Regal \"box\", \"line\" und bei --search \"entry\": den Namen\n"
    "des Eintrags, zu dem die Zeile gehört (bei einer Folgezeile den Eintrag darüber).\n"
    "\n"
    "--archive nimmt ISO-Abbilder, Cue-Sheets, Nero-Abbilder, Verzeichnisse und CD-Laufwerke.\n"
    "Ohne NAME kommt der Name aus der Datenträgerbezeichnung (bei einem Verzeichnis aus\n"
    "seinem Namen), mit einer Ziffer am Ende, wenn er vergeben ist. Ein NAME (ohne Punkt und\n"
    "Schrägstrich) folgt der CD, die er benennt. Ausgabe je CD: PLATZ, NAME, CD.\n"
    "Jedes Archiv merkt sich seine CD und woran sie zu erkennen ist: eine CD, die schon\n"
    "archiviert ist, wird nicht noch einmal archiviert, und --copy liest nur von ihr.\n"
    "\n"
    "-- beendet die Optionen: was folgt, gehört dem Befehl (--locate -- -x).\n"
    "\n"
    "Die Archive liegen im Programmverzeichnis: --dir, $CDARCHIV_DIR, sonst neben dem\n"
    "Programm, wenn dort die Datei cdarchiv.portable liegt, sonst $XDG_DATA_HOME/cdarchiv\n"
    "(~/.local/share/cdarchiv). Auf einem Regal (--shelf, $CDARCHIV_SHELF) heißt ein Archiv\n"
    "KISTE/NAME (03/PEGASUS); das Programm im Vollbild öffnet dort die zuletzt benutzte Kiste,\n"
    "Bild ab und Bild auf wechseln die Kiste.\n"
    "Die Suche und --copy lesen nur; sie laufen auch neben dem Programm im Vollbild.\n"
    "\n"
    "Exit-Status: 0 etwas gefunden, alles archiviert, kopiert; 1 nichts gefunden, nicht alle\n"
    "CDs archiviert, Datei nicht auf der CD; 2 falscher Aufruf oder Dateien nicht lesbar.\n";

int print(std::string_view text) {
    if (printOut(text)) return kFound;
    say("Fehler beim Schreiben der Ausgabe.");
    return kFailed;
}

// The usage, then the places this computer uses.
std::string helpText(const std::function<fs::path(DirectoryUse)>& programDirectory) {
    std::string text = usageLists() + "\n" + std::string(kUsageNotes);
    if (const auto shelf = frame::shelfOfThisProcess()) {
        text += "\nRegal:               " + printableArgument(shelf->string()) + "\n";
        return text;
    }
    try {
        const fs::path dir = programDirectory(DirectoryUse::Read);
        text += "\nProgrammverzeichnis: " + printableArgument(dir.string()) + "\n";
        text += "Laufwerke:           " + printableArgument(frame::files::path(dir, frame::files::kDriveTable).string()) + "\n";
    } catch (const std::exception& e) {
        text += "\nProgrammverzeichnis: keines (" + std::string(e.what()) + ")\n";
    }
    return text;
}

int run(const Call& call, const std::function<fs::path(DirectoryUse)>& programDirectory) {
    const auto toRead = [&] { return programDirectory(DirectoryUse::Read); };
    switch (call.action) {
        case Action::Help:
            return print(helpText(programDirectory));
        case Action::Version:
            return print("cdarchiv " CDARCHIV_VERSION "\n");
        case Action::Search:
        case Action::Locate:
            return search(call, Store::of(call, toRead));
        case Action::Archive:
            return archiveDiscs(call, Store::of(call, [&] { return programDirectory(DirectoryUse::Archive); }));
        case Action::Copy:
            return copyFromDisc(call, Store::of(call, toRead));
        case Action::List:
            return listFolder(call, Store::of(call, toRead));
        case Action::Duplicates:
            return listDuplicates(call, Store::of(call, toRead));
        case Action::Export:
            return exportArchives(call, Store::of(call, toRead));
        case Action::Relink:
            return relinkDiscs(call, Store::of(call, toRead));
        case Action::Archives:
            return listArchiveNames(Store::of(call, toRead));
        case Action::FullScreen:
            break;
    }
    throw WrongCall("kein Befehl.");
}

}  // namespace

bool isFullScreenCall(int argc, const char* const argv[], FullScreenPlace& place) {
    if (argc <= 1) return true;
    try {
        const Call call = parseCall(std::vector<std::string_view>(argv + 1, argv + argc));
        if (call.action != Action::FullScreen) return false;
        place = {call.dir, call.shelf};
        return true;
    } catch (const WrongCall&) {
        return false;  // main() says what is wrong
    }
}

int main(int argc, const char* const argv[], const std::function<fs::path(DirectoryUse)>& programDirectory) {
    try {
        const std::vector<std::string_view> args(argv + 1, argv + argc);
        if (args.empty()) throw WrongCall("kein Argument.");
        return run(parseCall(args), programDirectory);
    } catch (const WrongCall& e) {
        say(e.what());
        say("Aufruf: cdarchiv --help");
        return kFailed;
    } catch (const OutputError& e) {
        say(e.what());
        return kFailed;
    } catch (const dos::Error& e) {
        say(describe(e));
        return kFailed;
    } catch (const std::exception& e) {
        say(e.what());
        return kFailed;
    }
}

}  // namespace cli
