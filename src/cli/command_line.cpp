#include <unistd.h>

#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/archive_texts.h"
#include "cli/cli.h"
#include "cli/hit_writer.h"
#include "cli/printable.h"
#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/find.h"
#include "dos/line_scan.h"
#include "dos/line_scan_parallel.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

constexpr std::string_view kUsage =
    "Aufruf:\n"
    "  cdarchiv                    das Programm im Vollbild\n"
    "  cdarchiv --search BEGRIFF   die Kataloge aller Archive nach BEGRIFF durchsuchen\n"
    "  cdarchiv --locate TEXT      die Pfadlisten aller Archive nach TEXT durchsuchen\n"
    "  cdarchiv --help, -h         diese Hilfe\n"
    "  cdarchiv --version, -V      die Version\n"
    "\n"
    "Jeder Treffer steht auf einer Zeile: der Archivname, ein Tabulator, dann die ganze\n"
    "Katalogzeile oder der Pfad. Die Archive kommen in der Reihenfolge ihrer Nummern, die\n"
    "Zeilen in der Reihenfolge der Datei. Groß- und Kleinschreibung zählen nicht, auch bei\n"
    "ä ö ü é ñ å ç. Leerzeichen im Suchbegriff fallen weg wie in der Suche mit F5\n"
    "(WIN 95 sucht WIN95); der Text von --locate bleibt, wie er ist.\n"
    "\n"
    "Die Archive liegen im Programmverzeichnis: $CDARCHIV_DIR, sonst neben dem Programm,\n"
    "wenn dort rt.pth liegt, sonst $XDG_DATA_HOME/cdarchiv (~/.local/share/cdarchiv).\n"
    "Die Suche liest nur; sie läuft auch neben dem Programm im Vollbild.\n"
    "\n"
    "Exit-Status: 0 etwas gefunden, 1 nichts gefunden, 2 falscher Aufruf oder\n"
    "Dateien des Programmverzeichnisses nicht lesbar.\n";

enum class Action { Help, Version, Search, Locate };

struct Call {
    Action action;
    std::string text;  // UTF-8, the term of --search or --locate
};

class WrongCall : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void say(std::string_view utf8Message) { std::cerr << "cdarchiv: " << utf8Message << '\n'; }

// An argument quoted in a message, its control characters defused.
std::string inQuotes(std::string_view utf8) { return "„" + printableArgument(utf8) + "“"; }

std::string describe(const dos::Error& e) {
    std::string utf8;
    appendPrintable(utf8, "Fehler beim " + e.operation() + ": " + e.name() + ": " + e.reason());
    return utf8;
}

// "--search TERM" or "--search=TERM".
std::optional<Call> searchCall(const std::vector<std::string_view>& args, std::string_view option, Action action) {
    const std::string_view first = args[0];
    if (first == option) {
        if (args.size() < 2) throw WrongCall(std::string(option) + " braucht einen Suchtext.");
        if (args.size() > 2) throw WrongCall("zu viele Argumente ab " + inQuotes(args[2]) + ".");
        return Call{action, std::string(args[1])};
    }
    if (first.starts_with(std::string(option) + "=")) {
        if (args.size() > 1) throw WrongCall("zu viele Argumente ab " + inQuotes(args[1]) + ".");
        return Call{action, std::string(first.substr(option.size() + 1))};
    }
    return std::nullopt;
}

Call parse(const std::vector<std::string_view>& args) {
    if (auto call = searchCall(args, "--search", Action::Search)) return *call;
    if (auto call = searchCall(args, "--locate", Action::Locate)) return *call;
    const std::string_view first = args[0];
    const bool help = first == "--help" || first == "-h";
    if (!help && first != "--version" && first != "-V") throw WrongCall("unbekannte Option " + inQuotes(first) + ".");
    if (args.size() > 1) throw WrongCall("zu viele Argumente ab " + inQuotes(args[1]) + ".");
    return Call{help ? Action::Help : Action::Version, {}};
}

// The term in the catalogues' character set. The term of --search loses its blanks as
// F5's does; one that no line can hold is a wrong call rather than a quiet "nothing".
std::string termOf(const Call& call) {
    if (dos::hasUnmappable(call.text))
        throw WrongCall("der Suchtext " + inQuotes(call.text) + " hat Zeichen, die es in Codepage 437 nicht gibt.");
    std::string term = dos::utf8ToCp437(call.text);
    if (term.find_first_of("\r\n\x1A") != std::string::npos)
        throw WrongCall("der Suchtext hat ein Zeilenende; keine Zeile kann ihn enthalten.");
    if (call.action == Action::Search) term = dos::removeBlanks(term);
    if (term.empty()) throw WrongCall("der Suchtext ist leer.");
    return term;
}

// The program directory must be readable; nothing is created in it. Without one (nothing
// archived yet) there is nothing to search.
std::optional<fs::path> readableDirectory(const std::function<fs::path()>& programDirectory) {
    const fs::path dir = programDirectory();
    std::error_code error;
    fs::directory_iterator probe(dir, error);
    if (error == std::errc::no_such_file_or_directory) return std::nullopt;
    if (error) {
        throw dos::Error(dos::op::read(), dos::utf8ToCp437("Programmverzeichnis " + dir.string()),
                         dos::reasonFor(error.value()), error.value());
    }
    return dir;
}

// The answer lines of the files' hits, in slot order, and a word on each file that could
// not be read or had lines cut.
class AnswerLines final : public dos::OrderedHits {
public:
    AnswerLines(const std::vector<ArchiveText>& texts, HitWriter& out) : texts_(texts), out_(out) {}

    void block(std::size_t, const dos::HitBlock& block) override {
        out_.lines(block.bytes, block.lines);
        cutLines_ += block.cutLines;
    }
    void ended(std::size_t index, std::exception_ptr error) override {
        if (error) {
            try {
                std::rethrow_exception(error);
            } catch (const dos::Error& e) {
                say(describe(e));
                allRead_ = false;
            }
        }
        if (cutLines_ > 0) {
            std::string shownName;
            appendPrintable(shownName, texts_[index].fileName);
            say(shownName + ": " + std::to_string(cutLines_) + " Zeile(n) länger als " +
                std::to_string(dos::kLineHold / 1024) + " KiB, nur ihr Anfang ausgegeben.");
        }
        cutLines_ = 0;
    }
    bool allRead() const { return allRead_; }

private:
    const std::vector<ArchiveText>& texts_;
    HitWriter& out_;
    std::uint64_t cutLines_ = 0;
    bool allRead_ = true;
};

// Scans every file, several at once; one that cannot be read is reported and the others
// are still searched. True when all could be read.
bool searchTexts(const fs::path& dir, const std::vector<ArchiveText>& texts, const std::string& term, HitWriter& out) {
    std::vector<dos::ScannedFile> files;
    for (const ArchiveText& text : texts) {
        fs::path path = dos::entryPath(dir, text.fileName);
        std::string name = dos::utf8ToCp437(path.filename().string());
        files.push_back({std::move(path), std::move(name)});
    }
    AnswerLines answer(texts, out);
    dos::scanFilesInOrder(files, term, [&](std::size_t index, const dos::FoundLine& line, std::string& lines) {
        appendHit(lines, texts[index].archiveName, line.start);
    }, answer);
    out.flush();
    return answer.allRead();
}

int search(const Call& call, const std::function<fs::path()>& programDirectory) {
    const std::string term = termOf(call);
    const std::optional<fs::path> dir = readableDirectory(programDirectory);
    if (!dir) return kNothingFound;
    const std::vector<ArchiveText> texts = call.action == Action::Search ? catalogues(*dir) : listings(*dir);
    HitWriter out(STDOUT_FILENO);
    const bool allRead = searchTexts(*dir, texts, term, out);
    if (!allRead) return kFailed;
    return out.wroteAny() ? kFound : kNothingFound;
}

int print(std::string_view text) {
    std::cout << text << std::flush;
    if (std::cout) return kFound;
    say("Fehler beim Schreiben der Ausgabe.");
    return kFailed;
}

int run(const Call& call, const std::function<fs::path()>& programDirectory) {
    switch (call.action) {
        case Action::Help:
            return print(kUsage);
        case Action::Version:
            return print("cdarchiv " CDARCHIV_VERSION "\n");
        case Action::Search:
        case Action::Locate:
            return search(call, programDirectory);
    }
    return kFailed;
}

}  // namespace

int main(int argc, const char* const argv[], const std::function<fs::path()>& programDirectory) {
    try {
        const std::vector<std::string_view> args(argv + 1, argv + argc);
        if (args.empty()) throw WrongCall("kein Argument.");
        return run(parse(args), programDirectory);
    } catch (const WrongCall& e) {
        say(e.what());
        say("Aufruf: cdarchiv --help");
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
