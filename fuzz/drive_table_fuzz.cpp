// The drive table parser on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dos/drives.h"

// Parses the input as a drive table, then looks up each letter from A to Z, mapped or not.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dos::DriveTable table = dos::DriveTable::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (char letter = 'A'; letter <= 'Z'; ++letter) (void)table.target(letter);
    return 0;
}
