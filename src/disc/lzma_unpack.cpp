#include "disc/lzma_unpack.h"

#include <lzma.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "disc/stream_bytes.h"
#include "pc/shared_library.h"

namespace disc {

namespace {

#define CDARCHIV_LZMA_FUNCTIONS(F) F(lzma_properties_decode) F(lzma_raw_decoder) F(lzma_code) F(lzma_end)

struct LzmaLibrary {
    CDARCHIV_LZMA_FUNCTIONS(CDARCHIV_FUNCTION_POINTER)
};

const LzmaLibrary* lzmaLibrary() {
    static const auto bound = pc::bindLibrary<LzmaLibrary>("liblzma.so.5", [](const pc::SharedLibrary& library, LzmaLibrary& functions) {
        return true CDARCHIV_LZMA_FUNCTIONS(CDARCHIV_BIND_FUNCTION);
    });
    return bound ? &*bound : nullptr;
}

constexpr std::size_t kInputBlock = 64 * 1024;

// The decoder with its filter's options, both freed with it.
class RawDecoder {
public:
    RawDecoder(const LzmaLibrary& lzma, LzmaKind kind, std::string_view properties) : lzma_(lzma) {
        filters_[0].id = kind == LzmaKind::Lzma ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA2;
        filters_[1].id = LZMA_VLI_UNKNOWN;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(properties.data());
        ready_ = lzma_.lzma_properties_decode(&filters_[0], nullptr, bytes, properties.size()) == LZMA_OK &&
                 lzma_.lzma_raw_decoder(&stream_, filters_) == LZMA_OK;
    }
    ~RawDecoder() {
        lzma_.lzma_end(&stream_);
        std::free(filters_[0].options);
    }
    RawDecoder(const RawDecoder&) = delete;
    RawDecoder& operator=(const RawDecoder&) = delete;

    bool ready() const { return ready_; }

    // Unpacks what `in` holds into the rest of `out`; false on damaged input. `done` once
    // `out` is full or the stream ended.
    bool unpack(std::string_view in, std::string& out, std::size_t& filled, bool& done) {
        stream_.next_in = reinterpret_cast<const std::uint8_t*>(in.data());
        stream_.avail_in = in.size();
        while (stream_.avail_in > 0 && filled < out.size()) {
            stream_.next_out = reinterpret_cast<std::uint8_t*>(out.data()) + filled;
            stream_.avail_out = out.size() - filled;
            const lzma_ret result = lzma_.lzma_code(&stream_, LZMA_RUN);
            filled = out.size() - stream_.avail_out;
            if (result == LZMA_STREAM_END) break;
            if (result != LZMA_OK) return false;
        }
        done = filled == out.size() || stream_.avail_in > 0;
        return true;
    }

private:
    const LzmaLibrary& lzma_;
    lzma_stream stream_ = LZMA_STREAM_INIT;
    lzma_filter filters_[2] = {};
    bool ready_ = false;
};

}  // namespace

std::optional<std::string> unpackLzma(ByteStream& stream, std::uint64_t offset, std::uint64_t packedSize, LzmaKind kind,
                                      std::string_view properties, std::size_t unpackedSize) {
    const LzmaLibrary* lzma = lzmaLibrary();
    if (!lzma) return std::nullopt;
    RawDecoder decoder(*lzma, kind, properties);
    if (!decoder.ready()) return std::nullopt;
    std::string out(unpackedSize, '\0');
    std::size_t filled = 0;
    bool done = unpackedSize == 0;
    const auto block = std::make_unique_for_overwrite<char[]>(kInputBlock);
    for (std::uint64_t read = 0; !done && read < packedSize;) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kInputBlock, packedSize - read));
        if (!readExactly(stream, offset + read, block.get(), n)) return std::nullopt;
        read += n;
        if (!decoder.unpack(std::string_view(block.get(), n), out, filled, done)) return std::nullopt;
    }
    if (filled != out.size()) return std::nullopt;
    return out;
}

}  // namespace disc
