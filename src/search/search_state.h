#pragma once
// What the searches keep from one call to the next.

#include <string>

namespace search {

struct SearchState {
    std::string ALLEWORT;  // the F5 field
    std::string WORT;      // the last term of either search, shown again in the F4 field
};

}  // namespace search
