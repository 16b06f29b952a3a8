// The start-up guidance: on a first start (no archive yet) three boxes lead the user to
// F10, F9 and F8, three lines in the message area repeat the way, and two more name the
// program directory and the drive table of this computer. A start that moved the archives
// of an earlier version out of the build tree says where they are now.

#include <filesystem>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "menu/main_menu.h"

using frame::Programm;

namespace menu {

namespace {

constexpr int kGuidanceColumn = 8;
constexpr std::size_t kGuidanceWidth = 70;  // columns 8 to 77
constexpr std::size_t kNoticeWidth = 76;    // what a notice line can show

// A host path as code page 437, its start given up for "..." where it is too long, so the
// file name stays in sight.
std::string shownPath(const std::filesystem::path& path, std::size_t width) {
    const std::string text = dos::utf8ToCp437(path.string());
    if (text.size() <= width) return text;
    return "..." + text.substr(text.size() - (width - 3));
}

void hinweis(Programm& p, const char* line1, const char* line2) {
    notice(p, dos::cp437("WICHTIGER HINWEIS"), dos::cp437(line1), dos::cp437(line2));
}

void printPlace(Programm& p, int row, const char* label, const std::filesystem::path& path) {
    const std::string shownLabel = dos::cp437(label);
    p.tk.PRINTF(row, kGuidanceColumn, shownLabel + shownPath(path, kGuidanceWidth - shownLabel.size()), 0x75);
}

void movedArchivesNotice(Programm& p) {
    if (p.formerMove.moved == 0) return;
    TOENE(p);
    titledNotice(p, dos::cp437("ARCHIVE UMGEZOGEN"), dos::cp437("Die Archive aus dem Build-Verzeichnis liegen jetzt in"),
                 shownPath(p.dir, kNoticeWidth));
}

// The names, one blank between them, as many as the width shows; "..." for the rest.
std::string nameList(const std::vector<std::string>& names, std::size_t width) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text.size() <= width ? text : text.substr(0, width - 3) + "...";
}

void archivesLeftNotice(Programm& p) {
    const frame::FormerFilesMove& move = p.formerMove;
    if (move.left.empty()) return;
    TOENE(p);
    const std::string label = dos::cp437("Nicht umgezogen: ");
    titledNotice(p, dos::cp437("ARCHIVE NICHT UMGEZOGEN"), label + nameList(move.left, kNoticeWidth - label.size()),
                 dos::cp437("bleiben in ") + shownPath(move.from, kNoticeWidth - 11));
}

}  // namespace

void startupGuidance(Programm& p) {
    movedArchivesNotice(p);
    archivesLeftNotice(p);
    if (p.ANFANG != 0) return;
    pc::Pc& pc = p.tk.pc();
    pc.sleep(1.0);
    TOENE(p);
    hinweis(p, "Beim ersten Mal helfe ich Ihnen durch den Programm-Aufbau.", "Sie werden sehen, es ist nicht schwer...");
    pc.sleep(0.5);
    TOENE(p);
    hinweis(p, "Wählen Sie zunächst den Menüpunkt CD-ROM-Laufwerk <F10>", "falls Sie eine andere Laufwerks-Kennung haben");
    TOENE(p);
    pc.sleep(0.5);
    hinweis(p, "Richten Sie danach mit <F9> das Ziellaufwerk ein", "Ziellaufwerk = dorthin sollen die Dateien kopiert werden");
    p.tk.PRINTF(18, kGuidanceColumn, dos::cp437("<F10> zum Einrichten des Laufwerks aufrufen"), 0x75);
    p.tk.PRINTF(19, kGuidanceColumn, dos::cp437("<F9>  zum Einrichten des Kopierzieles aufrufen."), 0x75);
    p.tk.PRINTF(20, kGuidanceColumn, dos::cp437("<F8>  zum Archivieren der ersten CD aufrufen."), 0x75);
    printPlace(p, 22, "Programmverzeichnis: ", p.dir);
    printPlace(p, 23, "Laufwerke:           ", frame::files::path(p.dir, frame::files::kDriveTable));
    p.ANFANG = 1;
}

}  // namespace menu
