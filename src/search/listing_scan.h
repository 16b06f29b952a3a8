#pragma once
// The FILES.BBS files an archive's path listing names. A line names one when its
// upper-cased text holds "FILES.BBS" anywhere (MYFILES.BBS and a directory of that name
// count too); the whole line is the path.

#include <functional>
#include <string>

struct Programm;

namespace search {

// Streams the listing file `listingName` of the program directory; calls `onPath` for each
// line naming a FILES.BBS until it returns false. Throws dos::Error.
void forEachFilesBbs(Programm& p, const std::string& listingName, const std::function<bool(const std::string&)>& onPath);
bool listingNamesFilesBbs(Programm& p, const std::string& listingName);

}  // namespace search
