#include "copy/block_copy.h"

#include <algorithm>
#include <memory>

#include "dos/errors.h"

namespace {

// Blocks are shown one by one but moved in chunks of 256 KiB: far fewer system calls, big
// enough for the writer to pass them straight on, and one fixed buffer whatever the file's
// size. The kernel copies into and out of a page-aligned buffer markedly faster.
constexpr std::uint64_t kBlocksPerChunk = 64;
constexpr std::uint64_t kChunkSize = kBlocksPerChunk * kCopyBlockSize;

struct alignas(4096) Chunk {
    char bytes[kChunkSize];
};

// The source ended before the size it announced.
struct SourceEnded {};

void readExactly(dos::Reader& source, char* buffer, std::uint64_t n) {
    std::uint64_t got = 0;
    while (got < n) {
        std::size_t part = source.read(buffer + got, static_cast<std::size_t>(n - got));
        if (part == 0) throw SourceEnded{};
        got += part;
    }
}

class BlockCopy {
public:
    BlockCopy(dos::Reader& source, dos::Writer& target, const CopyProgress& progress)
        : source_(source), target_(target), progress_(progress), size_(source.size()), chunk_(std::make_unique_for_overwrite<Chunk>()) {}

    CopyOutcome run() {
        try {
            if (size_ <= kCopyBlockSize) copySingleBlock();
            else copyBlocks();
            target_.commit();
            return CopyOutcome::Copied;
        } catch (const dos::Error&) {
            return failed();
        } catch (const SourceEnded&) {
            return failed();
        }
    }

private:
    CopyOutcome failed() const { return writing_ ? CopyOutcome::WriteFailed : CopyOutcome::SourceFailed; }

    void copySingleBlock() {
        readExactly(source_, chunk_->bytes, size_);
        writing_ = true;
        progress_(size_, true);
        target_.write(chunk_->bytes, static_cast<std::size_t>(size_));
    }

    void copyBlocks() {
        const std::uint64_t blocks = size_ / kCopyBlockSize;
        std::uint64_t done = 0;
        while (done < blocks) {
            // The first block alone: a source that cannot even be read that far is the
            // wrong CD, anything after it a failed copy.
            const std::uint64_t count = done == 0 ? 1 : std::min(kBlocksPerChunk, blocks - done);
            readExactly(source_, chunk_->bytes, count * kCopyBlockSize);
            for (std::uint64_t i = 1; i <= count; ++i) progress_((done + i) * kCopyBlockSize, false);
            writing_ = true;
            target_.write(chunk_->bytes, static_cast<std::size_t>(count * kCopyBlockSize));
            done += count;
        }
        const std::uint64_t rest = size_ - blocks * kCopyBlockSize;
        readExactly(source_, chunk_->bytes, rest);
        if (rest > 0) target_.write(chunk_->bytes, static_cast<std::size_t>(rest));
        progress_(size_, true);
    }

    dos::Reader& source_;
    dos::Writer& target_;
    const CopyProgress& progress_;
    const std::uint64_t size_;
    std::unique_ptr<Chunk> chunk_;
    bool writing_ = false;
};

}  // namespace

CopyOutcome copyInBlocks(dos::Reader& source, dos::Writer& target, const CopyProgress& progress) {
    return BlockCopy(source, target, progress).run();
}
