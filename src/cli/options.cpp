#include "cli/options.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "cli/messages.h"

namespace cli {

namespace {

constexpr Actions kDiscCommands = only(Action::Search) | only(Action::Locate) | only(Action::Archive) | only(Action::Copy) |
                                  only(Action::List) | only(Action::Duplicates) | only(Action::Export) |
                                  only(Action::Relink) | only(Action::Archives);

constexpr std::array<CommandSpec, 13> kCommands = {{
    {"", "", Action::FullScreen, 0, 0, "[--dir VERZ | --shelf REGAL]", "das Programm im Vollbild"},
    {"--search", "", Action::Search, 1, 1, "--search BEGRIFF", "die Kataloge aller Archive nach BEGRIFF durchsuchen"},
    {"--locate", "", Action::Locate, 1, 1, "--locate TEXT", "die Pfadlisten aller Archive nach TEXT durchsuchen"},
    {"--archive", "", Action::Archive, 1, SIZE_MAX, "--archive CD [NAME] ...", "CDs archivieren wie mit <F8>"},
    {"--copy", "", Action::Copy, 2, 3, "--copy ARCHIV PFAD [ZIEL]", "eine Datei von der CD eines Archivs kopieren"},
    {"--relink", "", Action::Relink, 2, 2, "--relink ALT NEU", "die gemerkten CDs im Ordner ALT in NEU suchen"},
    {"--archives", "", Action::Archives, 0, 0, "--archives", "die Namen aller Archive (KISTE/NAME)"},
    {"--ls", "", Action::List, 1, 2, "--ls ARCHIV [PFAD]", "einen Ordner der CD zeigen, mit Größen und Daten"},
    {"--duplicates", "", Action::Duplicates, 0, 0, "--duplicates", "Dateien gleichen Namens und gleicher Größe auf\nmehreren CDs"},
    {"--export", "", Action::Export, 1, SIZE_MAX, "--export csv [ARCHIV...]", "alle Einträge als CSV (RFC 4180, UTF-8)"},
    {"", "", Action::Export, 0, 0, "--export html VERZ [ARCHIV...]", "eine Website zum Blättern und Suchen, offline"},
    {"--help", "-h", Action::Help, 0, 0, "--help, -h", "diese Hilfe"},
    {"--version", "-V", Action::Version, 0, 0, "--version, -V", "die Version"},
}};

bool noteDirectory(std::optional<std::filesystem::path>& place, std::string_view value) {
    if (place) return false;
    place = std::filesystem::path(value);
    return true;
}

bool noteFlag(bool& flag) {
    flag = true;
    return true;
}

// A code page that is not offered is a wrong call.
bool noteCodePage(Call& call, std::string_view value) {
    if (call.codePage) return false;
    call.codePage = pc::codePageNumbered(value);
    if (!call.codePage) throw WrongCall("--codepage nimmt 437, 850, 852, 866 oder 737.");
    return true;
}

constexpr std::array<OptionSpec, 6> kOptions = {{
    {"--dir", "VERZ", "ein Verzeichnis", only(Action::FullScreen) | kDiscCommands,
     [](Call& call, std::string_view value) { return noteDirectory(call.dir, value); },
     "dieses Programmverzeichnis (wie CDARCHIV_DIR)"},
    {"--shelf", "REGAL", "ein Verzeichnis", only(Action::FullScreen) | kDiscCommands, [](Call& call, std::string_view value) { return noteDirectory(call.shelf, value); },
     "ein Regal: seine Kisten 01, 02, ... sind Programmverzeichnisse mit je\n"
     "8 Archiven (wie CDARCHIV_SHELF); Archive heißen dann KISTE/NAME"},
    {"--json", "", "", only(Action::Search) | only(Action::Locate) | only(Action::List) | only(Action::Duplicates),
     [](Call& call, std::string_view) { return noteFlag(call.json); },
     "--search, --locate, --ls: ein JSON-Objekt je Treffer oder Eintrag;\n--duplicates: eines je Gruppe"},
    {"-R", "", "", only(Action::List), [](Call& call, std::string_view) { return noteFlag(call.recursive); },
     "--ls: auch alle Ordner darunter"},
    {"--no-catalogue", "", "", only(Action::Archive), [](Call& call, std::string_view) { return noteFlag(call.noCatalogue); },
     "--archive: keinen Katalog erstellen"},
    {"--codepage", "NR", "eine Codepage", only(Action::Archive), noteCodePage,
     "--archive: die CDs sind in DOS-Codepage NR geschrieben\n"
     "(437, 850, 852, 866, 737; sonst 437); --search liest sie so"},
}};

// The usage's columns: the command's help after "  cdarchiv SYNOPSIS", the option's after
// "  --OPTION VALUE".
constexpr std::size_t kCommandHelpColumn = 40;
constexpr std::size_t kOptionHelpColumn = 19;

void appendRow(std::string& text, std::string left, std::size_t column, std::string_view help) {
    left.resize(std::max(column, left.size() + 1), ' ');
    for (std::size_t start = 0;;) {
        const std::size_t end = help.find('\n', start);
        text += left;
        text += help.substr(start, end - start);
        text += '\n';
        if (end == std::string_view::npos) return;
        left.assign(column, ' ');
        start = end + 1;
    }
}

}  // namespace

std::span<const CommandSpec> commands() { return kCommands; }
std::span<const OptionSpec> options() { return kOptions; }

std::string usageLists() {
    std::string text = "Aufruf:\n";
    for (const CommandSpec& command : kCommands)
        appendRow(text, "  cdarchiv " + std::string(command.synopsis), kCommandHelpColumn, command.help);
    text += "\nOptionen:\n";
    for (const OptionSpec& option : kOptions) {
        std::string left = "  " + std::string(option.name);
        if (!option.valueName.empty()) left += " " + std::string(option.valueName);
        appendRow(text, left, kOptionHelpColumn, option.help);
    }
    return text;
}

}  // namespace cli
