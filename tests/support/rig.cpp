/*
 * Runs the program against a scripted console inside a temporary directory that holds its files
 * and its drives. A test first maps drives and queues keys, mouse events and checkpoints; the
 * program objects are built on first use, and the script then drives them until it runs out or the
 * code under test returns. Screen contents are read back afterwards, as raw code page bytes or as
 * UTF-8.
 */
#include "support/rig.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "dos/cp437.h"
#include "menu/main_menu.h"
#include "pc/code_page.h"
#include "pc/input.h"

using frame::Programm;

namespace fs = std::filesystem;

namespace rig {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "cdarchiv-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests may leave read-only directories behind; open them up so everything goes.
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Done before the iterator moves on, since that step is what enters the directory.
        // Symbolic links are left out because changing permissions through one would alter its
        // target, possibly outside the temporary tree.
        if (it->is_directory(ec) && !it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    // The iterator does not list the top directory itself.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream out;
    // An empty file sets failbit on out here, yet str() still returns the empty string wanted.
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

std::string screenText(const pc::TextScreen& screen, int row, int col, int len) {
    return pc::glyphsToUtf8(screen.text(row, col, len));
}

std::optional<std::pair<int, int>> findText(const pc::TextScreen& screen, std::string_view utf8) {
    // The screen holds one byte per cell, so after conversion a match's offset is its column less
    // one: offset 4 is column 5. Rows are searched one by one, so text running over a row's end is
    // not found.
    const std::string wanted = dos::utf8ToCp437(utf8);
    for (int row = 1; row <= pc::kRows; ++row) {
        const std::size_t at = screen.text(row, 1, pc::kColumns).find(wanted);
        if (at != std::string::npos) return std::make_pair(row, static_cast<int>(at) + 1);
    }
    return std::nullopt;
}

// UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "Menü" is 5 bytes but 4 cells.
int cellCount(std::string_view utf8) {
    int cells = 0;
    for (char ch : utf8)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++cells;
    return cells;
}

Rig::Rig() : programDir_(temp_.path() / "prog"), mountsFile_(temp_.path() / "mounts") {
    fs::create_directories(programDir_);
    writeFile(mountsFile_, "");
    mapDrive('C', drive('C'));
    mapDrive('E', drive('E'));
}

Rig::~Rig() = default;

void Rig::prepareSecondStart() {
    writeFile(file("cdrom.cfg"), crlf({"E:"}));
    writeFile(file("ziel.cfg"), crlf({"C:\\CDARCHIV"}));
    writeFile(file("archiv.nr"), crlf({"0"}));
    writeFile(file("aktuell.cfg"), crlf({"* LEER *"}));
    writeFile(file("!1"), crlf({"PEGASUS "}));
    fs::create_directories(drive('C') / "CDARCHIV");
}

void Rig::installHelp() {
    fs::copy_file(fs::path(CDARCHIV_SOURCE_DIR) / "help" / "rt.pth", file("rt.pth"), fs::copy_options::overwrite_existing);
}

// Creates the directory as a side effect, under the lower-case letter: drive('D') is "d" below the
// root. The letter is not mapped by this; that takes mapDrive().
fs::path Rig::drive(char letter) const {
    fs::path dir = temp_.path() / std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
    fs::create_directories(dir);
    return dir;
}

void Rig::mapDrive(char letter, const fs::path& target) {
    // build() hands the table to dos::Drives, so changes are accepted only before it, or again
    // after restart().
    if (programm_) throw std::logic_error("map drives before the program objects are built");
    table_.map(letter, target.string());
}

void Rig::unmapDrive(char letter) {
    if (programm_) throw std::logic_error("unmap drives before the program objects are built");
    // The table is built anew from the targets of the other letters; letters without a target stay
    // unmapped.
    dos::DriveTable fresh;
    for (char l = 'A'; l <= 'Z'; ++l)
        if (l != std::toupper(static_cast<unsigned char>(letter)))
            if (auto t = table_.target(l)) fresh.map(l, *t);
    table_ = fresh;
}

void Rig::press(std::uint16_t key) { console_.push(pc::InputEvent::keyPress(key)); }

void Rig::type(std::string_view utf8) {
    for (char ch : dos::utf8ToCp437(utf8)) press(pc::charKey(static_cast<std::uint8_t>(ch)));
}

void Rig::click(int row, int col) {
    mouse(pc::MouseAction::Press, row, col);
    mouse(pc::MouseAction::Release, row, col);
}

void Rig::mouse(pc::MouseAction action, int row, int col, int button) {
    console_.push(pc::InputEvent::mouseEvent(action, row, col, button));
}

void Rig::at(ScriptedConsole::Checkpoint checkpoint) { console_.push(std::move(checkpoint)); }

// Does nothing when the objects exist. The order matters: the toolkit takes the Pc, and Programm
// takes both the toolkit and the Dos.
void Rig::build() {
    if (programm_) return;
    pc_ = std::make_unique<pc::Pc>(console_, speaker_, clock_);
    dos_ = std::make_unique<dos::Dos>(dos::Drives(table_, mountsFile_), space_);
    tk_ = std::make_unique<toolkit::Toolkit>(*pc_, programDir_);
    programm_ = std::make_unique<Programm>(*tk_, *dos_);
}

// Destroys users before what they refer to, the reverse of build(). Files, drive mappings and the
// console stay, so the next access starts the program on what the last run left behind.
void Rig::restart() {
    programm_.reset();
    tk_.reset();
    dos_.reset();
    pc_.reset();
}

Programm& Rig::programm() { build(); return *programm_; }
toolkit::Toolkit& Rig::tk() { build(); return *tk_; }
dos::Dos& Rig::dos() { build(); return *dos_; }
pc::Pc& Rig::pc() { build(); return *pc_; }

// True means the script ran out while body was still asking for input, false that body returned by
// itself. Other exceptions pass through to the test.
bool Rig::runUntilScriptEnds(const std::function<void()>& body) {
    build();
    try {
        body();
    } catch (const ScriptEnded&) {
        return true;
    }
    // Puts out what body drew last, so that a test reads the final screen.
    pc_->present();
    return false;
}

bool Rig::run(menu::MenuRest* rest) {
    return runUntilScriptEnds([this, rest] { menu::runProgram(*programm_, rest); });
}

bool Rig::runHandler(const std::function<void(Programm&)>& handler) {
    return runUntilScriptEnds([this, &handler] {
        // These two steps draw on the same script as the handler, so a script that ends within
        // them also gives true, with the handler never called.
        menu::startSequence(*programm_);
        menu::prepareMenu(*programm_);
        handler(*programm_);
    });
}

std::string Rig::rawText(int row, int col, int len) const { return screen().text(row, col, len); }
std::string Rig::text(int row, int col, int len) const { return screenText(screen(), row, col, len); }
std::uint8_t Rig::attr(int row, int col) const { return screen().attr(row, col); }

}  // namespace rig
