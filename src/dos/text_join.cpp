/*
 * Streams several sources into one target through a single uncommitted writer, counting the bytes
 * kept so that a failing source can be rolled back before the next is appended.
 */
#include "dos/text_join.h"

#include <cstring>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/text_file.h"

namespace dos {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}  // namespace

TextJoin::TextJoin(const std::filesystem::path& target)
    : writer_(createHostFile(target, utf8ToCp437(target.filename().string()))) {}

bool TextJoin::append(Reader& source) {
    const std::uint64_t start = written_;
    std::string chunk(kChunk, '\0');
    for (;;) {
        std::size_t got = 0;
        try {
            got = source.read(chunk.data(), chunk.size());
        } catch (const Error&) {
            // Cuts off just this source's bytes; those of earlier sources end at start and remain.
            writer_->truncate(start);
            written_ = start;
            return false;
        }
        if (got == 0) return true;
        const void* end = std::memchr(chunk.data(), kEndOfText, got);
        const std::size_t keep = end ? static_cast<std::size_t>(static_cast<const char*>(end) - chunk.data()) : got;
        // Outside the try block, so a write error reaches the caller instead of passing for a bad
        // source.
        writer_->write(chunk.data(), keep);
        written_ += keep;
        if (end) return true;
    }
}

void TextJoin::commit() {
    writer_->write(&kEndOfText, 1);
    writer_->commit();
}

}  // namespace dos
