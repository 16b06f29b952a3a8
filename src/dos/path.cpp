/*
 * Converts between DOS path text and a drive letter with a list of names, working on the text
 * alone, so a parsed path need not exist on any drive.
 */
#include "dos/path.h"

#include "dos/cp437.h"
#include "dos/name_chars.h"

namespace dos {

namespace {

bool isSeparator(char ch) { return ch == '\\' || ch == '/'; }

}  // namespace

std::optional<DosPath> parseDosPath(std::string_view text, char currentDrive) {
    if (text.empty() || text.find('\0') != std::string_view::npos) return std::nullopt;
    DosPath path;
    path.letter = upcase(currentDrive);
    // A drive in the text overrides the current one, and its two characters are removed so that
    // only names and separators remain.
    if (const auto letter = leadingDrive(text)) {
        path.letter = *letter;
        text.remove_prefix(2);
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && !isSeparator(text[end])) ++end;
        const std::string_view component = text.substr(pos, end - pos);
        if (component == "..") {
            // With "E:\GAMES\..\DOOM.ZIP", GAMES is added, then removed here, leaving DOOM.ZIP; at
            // the root there is nothing to remove.
            if (!path.components.empty()) path.components.pop_back();
        } else if (!component.empty() && component != ".") {
            path.components.emplace_back(component);
        }
        pos = end + 1;
    }
    return path;
}

std::string dosPathText(char letter, const DrivePath& path) {
    std::string text;
    if (letter != 0) text = {letter, ':'};
    for (const auto& component : path) text += "\\" + component;
    if (path.empty()) text += "\\";
    return text;
}

// Without a separator, npos + 1 wraps to 0 and the whole text is returned.
std::string_view fileNameOf(std::string_view path) { return path.substr(path.find_last_of("\\/:") + 1); }

}  // namespace dos
