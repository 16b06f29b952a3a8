// Placeholder definitions until the toolkit is written; each goes when its real one comes.
#include "toolkit/toolkit.h"

namespace toolkit {
Toolkit::Toolkit(pc::Pc& pc, dos::Dos& dos, std::filesystem::path programDir)
    : pc_(pc), dos_(dos), programDir_(std::move(programDir)) {}
void Toolkit::INITHARDWARE() {}
void Toolkit::INITWINDOWS() {}
bool Toolkit::OPENWINDOW(int, int, int, int, std::uint8_t, int, int) { return true; }
void Toolkit::CLOSEWINDOW() {}
void Toolkit::TITLEWINDOW(int, std::string_view, std::uint8_t) {}
int Toolkit::windowCount() const { return 0; }
void Toolkit::closeWindowsAbove(int) {}
void Toolkit::WFILLSCREEN(std::uint8_t) {}
void Toolkit::PRINTF(int row, int col, std::string_view text, std::uint8_t attr) { screen().write(row, col, text, attr); }
void Toolkit::PRINTFM(int, int, std::string_view, int, int, std::uint8_t) {}
void Toolkit::FPRINT(int, int, std::string_view) {}
int Toolkit::MBOX2(int, int, std::string_view, std::uint16_t) { return 1; }
int Toolkit::MBOX(int, int, std::string_view, std::uint16_t) { return 1; }
bool Toolkit::MINSTAT() { return pc_.inputPending(); }
std::uint16_t Toolkit::MKINP() { return lastKey_ = pc_.nextInput().key; }
void Toolkit::DBINP(int, int, std::string&, int) {}
void Toolkit::ERRCTRL(std::string_view, std::string_view) {}
int Toolkit::MSGCTRL(std::string_view, std::string_view, std::string_view) { return 0; }
void Toolkit::SETBLINK(int) {}
void Toolkit::DIASETPALETTE(int) {}
void Toolkit::SETHELPPALETTE(int) {}
void Toolkit::HELP(std::string_view, std::string_view) {}
bool Toolkit::EXISTS(std::string_view) { return false; }
bool Toolkit::EXISTS(const std::filesystem::path&, std::string_view) { return false; }
bool Toolkit::DRIVEREADY(std::string_view) { return false; }
std::string Toolkit::CRDRIVE() const { return "C:"; }
void Toolkit::SETDRIVE(std::string_view) {}
std::uint64_t Toolkit::DISKSPACE() { return 0; }
std::uint64_t Toolkit::DISKRANGE() { return 0; }
Window::Window(Toolkit& tk, int row, int col, int rows, int cols, std::uint8_t attr, int frame, int shadow) : tk_(tk) {
    tk_.OPENWINDOW(row, col, rows, cols, attr, frame, shadow);
    level_ = tk_.windowCount();
}
Window::~Window() { close(); }
void Window::close() {}
}  // namespace toolkit
