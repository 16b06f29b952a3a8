#pragma once
// What a disc is, beside where it is: an archive keeps it with the disc's path, so that the
// same disc is known again at another path and another disc at the remembered path is
// refused. One line of text:
//   "dump SIZE HASH"      a disc dump (ISO image, cue sheet, Nero image): the file's size
//                         and a hash of its volume descriptors, or of its first sectors
//                         where it has none
//   "device HASH LABEL"   an optical drive: the hash of the descriptors and the volume label
//   "directory"           a directory, which is what its path names
// The hash tells discs apart, not an attacker: whoever can replace a dump chooses what the
// program reads from it anyway.

#include <filesystem>
#include <optional>
#include <string>

namespace frame {

struct DiscLook {
    std::optional<std::string> identity;  // nothing when the disc cannot be read
    std::string why;                      // then the reason, code page 437
};

// Reads the disc at `disc` (a link followed: it is the user's path) as far as its identity
// needs: a few sectors.
DiscLook lookAtDisc(const std::filesystem::path& disc);

// The same disc: equal identities, and for a directory the same path.
bool sameDisc(const std::string& identity, const std::filesystem::path& path, const std::string& otherIdentity,
              const std::filesystem::path& otherPath);

}  // namespace frame
