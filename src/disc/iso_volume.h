#pragma once
// The volume descriptors of an ISO 9660 disc, read straight from its blocks, and the
// directory tree with the best names: the primary tree when it carries Rock Ridge, else
// the Joliet tree, else the primary tree with its plain names.

#include <optional>
#include <string>

#include "disc/iso_directory.h"

namespace disc {

struct IsoVolume {
    IsoExtent root;
    IsoNames names = IsoNames::plain;
    unsigned suspSkip = 0;  // bytes to skip in each system use area (Rock Ridge)
    std::string label;      // the primary descriptor's volume identifier, trailing blanks removed
};

// None when the blocks hold no ISO 9660 volume with 2048-byte blocks.
std::optional<IsoVolume> readIsoVolume(const IsoBlockSource& source);

}  // namespace disc
