/*
 * Checks and normalises a typed copy target by its text alone, without looking at the disk. A
 * drive prefix is split off first, then one leading separator, and the rest is taken name by name.
 * absoluteTarget checks nothing itself, so isDirectoryPath has to accept the target beforehand.
 */
#include "setup/target_path.h"

#include "dos/name_chars.h"

namespace setup {

namespace {

bool isSeparator(char ch) { return ch == '\\' || ch == '/'; }
bool hasDrive(std::string_view target) { return dos::leadingDrive(target).has_value(); }

bool isDirectoryName(std::string_view name) {
    if (name == "." || name == "..") return true;
    if (name.empty() || name.front() == '.') return false;
    for (char ch : name)
        if (ch != '.' && !dos::isDosNameChar(static_cast<unsigned char>(ch))) return false;
    return true;
}

}  // namespace

bool isAcceptedRoot(std::string_view target) {
    // Lower-case letters sort after 'N', so the target must be upcased before this test.
    return hasDrive(target) && target[0] <= 'N' && (target.size() == 2 || (target.size() == 3 && target[2] == '\\'));
}

bool isDirectoryPath(std::string_view target) {
    std::string_view rest = hasDrive(target) ? target.substr(2) : target;
    if (!rest.empty() && isSeparator(rest.front())) rest.remove_prefix(1);
    if (rest.empty()) return false;  // a root
    for (;;) {
        const std::size_t end = rest.find_first_of("\\/");
        // For "A\B\" the part after the last separator is empty, which isDirectoryName refuses;
        // two separators in a row fail the same way.
        if (!isDirectoryName(rest.substr(0, end))) return false;
        if (end == std::string_view::npos) return true;
        rest.remove_prefix(end + 1);
    }
}

std::string absoluteTarget(std::string_view target, char currentDrive) {
    std::string drive = hasDrive(target) ? std::string(target.substr(0, 2)) : std::string(1, currentDrive) + ":";
    std::string_view rest = hasDrive(target) ? target.substr(2) : target;
    if (!rest.empty() && isSeparator(rest.front())) rest.remove_prefix(1);
    std::string absolute = drive + "\\" + std::string(rest);
    for (char& ch : absolute)
        if (ch == '/') ch = '\\';
    return absolute;
}

}  // namespace setup
