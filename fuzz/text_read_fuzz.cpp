// Item read, line read and the streaming line reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "dos/text_file.h"

namespace {

class MemoryReader final : public dos::Reader {
public:
    MemoryReader(const std::uint8_t* data, std::size_t size, std::size_t chunk) : data_(data), size_(size), chunk_(chunk) {}
    std::size_t read(char* buffer, std::size_t n) override {
        std::size_t take = std::min<std::size_t>({n, chunk_, size_ - pos_});
        std::memcpy(buffer, data_ + pos_, take);
        pos_ += take;
        return take;
    }
    std::uint64_t size() const override { return size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t chunk_;
    std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view content(reinterpret_cast<const char*>(data), size);
    std::string item = dos::itemRead(content);
    std::string line = dos::lineRead(content);
    if (item.size() > size || line.size() > size) __builtin_trap();

    // Odd chunk sizes make lines straddle the reader's buffer.
    MemoryReader reader(data, size, 1 + (size % 7));
    dos::LineReader lines(reader);
    std::string next;
    std::size_t total = 0;
    while (lines.next(next)) {
        total += next.size();
        if (total > size || next.size() > dos::kLongestTextLine) __builtin_trap();
    }
    return 0;
}
