#include "archive/slots.h"

#include <algorithm>

#include "dos/cp437.h"
#include "dos/find.h"
#include "dos/text_file.h"
#include "frame/program_files.h"
#include "frame/program_state.h"

using frame::Programm;

namespace archive {

namespace {

std::string baseName(std::string_view fileName) { return std::string(fileName.substr(0, fileName.find('.'))); }

// Every entry (files and directories) whose base name is the CD name, literally.
std::vector<std::string> entriesWithBaseName(const Programm& p, std::string_view cdName) {
    const std::string wanted = dos::upcase(dos::trimRight(cdName));
    std::vector<std::string> found;
    if (wanted.empty()) return found;
    for (const std::string& name : dos::findInDirectory(p.dir, "*.*"))
        if (dos::upcase(baseName(name)) == wanted) found.push_back(name);
    return found;
}

}  // namespace

std::vector<std::string> filesOfName(const Programm& p, std::string_view cdName) {
    std::vector<std::string> found = entriesWithBaseName(p, cdName);
    std::erase_if(found, [](const std::string& name) { return frame::files::isOwnFile(name); });
    return found;
}

bool nameInUse(const Programm& p, std::string_view cdName) {
    return frame::files::isReservedBaseName(dos::trimRight(cdName)) || !entriesWithBaseName(p, cdName).empty();
}

}  // namespace archive
