// Item read, line read and the streaming line reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "dos/text_file.h"
#include "support/piece_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view content(reinterpret_cast<const char*>(data), size);
    std::string item = dos::itemRead(content);
    std::string line = dos::lineRead(content);
    if (item.size() > size || line.size() > size) __builtin_trap();

    // Odd chunk sizes make lines straddle the reader's buffer.
    rig::PieceReader reader(std::string(content), 1 + (size % 7));
    dos::LineReader lines(reader);
    std::string next;
    std::size_t total = 0;
    while (lines.next(next)) {
        total += next.size();
        if (total > size || next.size() > dos::kLongestTextLine) __builtin_trap();
    }
    return 0;
}
