#include "dos/text_join.h"

#include <cstring>

#include "dos/cp437.h"

namespace dos {

namespace {
constexpr char kEndOfText = 0x1A;
constexpr std::size_t kChunk = 64 * 1024;
}  // namespace

TextJoin::TextJoin(const std::filesystem::path& target)
    : writer_(createHostFile(target, utf8ToCp437(target.filename().string()))) {}

void TextJoin::append(Reader& source) {
    std::string chunk(kChunk, '\0');
    while (std::size_t got = source.read(chunk.data(), chunk.size())) {
        const void* end = std::memchr(chunk.data(), kEndOfText, got);
        const std::size_t keep = end ? static_cast<std::size_t>(static_cast<const char*>(end) - chunk.data()) : got;
        writer_->write(chunk.data(), keep);
        if (end) return;
    }
}

void TextJoin::commit() {
    writer_->write(&kEndOfText, 1);
    writer_->commit();
}

}  // namespace dos
