#pragma once
// A reader handing out its text in pieces of a fixed size, so that a test or a fuzz target
// crosses every chunk or block border of the code reading it; seekable only when asked.

#include <algorithm>
#include <cstring>
#include <string>

#include "dos/io.h"

namespace rig {

class PieceReader final : public dos::Reader {
public:
    PieceReader(std::string text, std::size_t piece, bool seekable = false)
        : text_(std::move(text)), piece_(piece), seekable_(seekable) {}
    std::size_t read(char* buffer, std::size_t n) override {
        const std::size_t count = std::min({n, piece_, text_.size() - pos_});
        std::memcpy(buffer, text_.data() + pos_, count);
        pos_ += count;
        return count;
    }
    std::uint64_t size() const override { return text_.size(); }
    bool seek(std::uint64_t offset) override {
        if (!seekable_) return false;
        pos_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, text_.size()));
        return true;
    }

private:
    std::string text_;
    std::size_t piece_;
    bool seekable_;
    std::size_t pos_ = 0;
};

}  // namespace rig
