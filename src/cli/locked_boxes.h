#pragma once
// The boxes a call writes to, each locked once it is first written to and kept locked until
// the call ends; an archiving a previous run left half done is finished first, as at
// start-up. A box of a shelf is locked only as the real directory it is, never through a
// link.

#include <filesystem>
#include <map>
#include <memory>

#include "cli/shelf.h"
#include "dos/directory_lock.h"

namespace cli {

class LockedBoxes {
public:
    // False when a full-screen program runs on a box of a shelf; for a program directory
    // alone that is a refusal. Throws Refused when the box cannot be made or locked.
    bool lock(const Box& box);

private:
    std::map<std::filesystem::path, std::unique_ptr<dos::DirectoryLock>> locks_;
};

}  // namespace cli
