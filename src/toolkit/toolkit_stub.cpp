// Placeholder definitions until the toolkit is written; each goes when its real one comes.
#include "toolkit/toolkit.h"

namespace toolkit {
void Toolkit::HELP(std::string_view, std::string_view) {}
bool Toolkit::EXISTS(std::string_view) { return false; }
bool Toolkit::EXISTS(const std::filesystem::path&, std::string_view) { return false; }
bool Toolkit::DRIVEREADY(std::string_view) { return false; }
std::string Toolkit::CRDRIVE() const { return "C:"; }
void Toolkit::SETDRIVE(std::string_view) {}
std::uint64_t Toolkit::DISKSPACE() { return 0; }
std::uint64_t Toolkit::DISKRANGE() { return 0; }
}  // namespace toolkit
