#pragma once
// The subdirectories of a folder that a walk over the tree is going to enter, noted while the
// folder is read, for reading them ahead: its first few, in the order a listing enters
// them (by their upper-cased names). Hidden ones (a name starting with '.') are never
// entered, and symbolic links are not followed.

#include <cstddef>
#include <string>
#include <vector>

#include "dos/drive.h"

namespace dos {

class SubdirectoriesAhead {
public:
    explicit SubdirectoriesAhead(std::size_t most = 64) : most_(most) {}
    void note(const WalkEntry& entry);
    // Their host names, in the order they are entered.
    std::vector<std::string> inOrder();

private:
    struct Noted {
        std::string key;  // the upper-cased name
        std::string hostName;
    };
    std::size_t most_;
    std::vector<Noted> noted_;
};

}  // namespace dos
