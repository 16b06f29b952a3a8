/*
 * Lists the directory with "*.*" and compares upcased names, so wildcard characters in the wanted
 * name match only themselves.
 */
#include "search/named_file.h"

#include <string>

#include "dos/cp437.h"
#include "dos/find.h"

namespace search {

bool existsNamed(const std::filesystem::path& dir, std::string_view name) {
    const std::string wanted = dos::upcase(name);
    for (const std::string& entry : dos::findInDirectory(dir, "*.*"))
        if (dos::upcase(entry) == wanted) return true;
    return false;
}

}  // namespace search
