#pragma once
// The subdirectories of a folder that a walk over the tree is going to enter, noted while the
// folder is read, for reading them ahead: the first few a listing enters, in its order (by
// their upper-cased names, then as the folder gave them). Hidden ones (a name starting
// with '.') are never entered, and symbolic links are not followed.

#include <cstddef>
#include <string>
#include <vector>

#include "dos/drive.h"

namespace dos {

class SubdirectoriesAhead {
public:
    explicit SubdirectoriesAhead(std::size_t most = 256) : most_(most) {}
    void note(const WalkEntry& entry);
    // Their host names, in the order they are entered.
    std::vector<std::string> inOrder();

private:
    struct Noted {
        std::string key;  // the upper-cased name
        std::string hostName;
        std::size_t position;  // among the folder's entries
        bool operator<(const Noted& other) const;
    };
    std::size_t most_;
    std::size_t seen_ = 0;
    std::vector<Noted> noted_;
};

}  // namespace dos
