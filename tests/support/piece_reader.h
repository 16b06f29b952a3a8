#pragma once
// A reader handing out its text in pieces of a fixed size, so that a test crosses every
// chunk or block border of the code reading it.

#include <algorithm>
#include <cstring>
#include <string>

#include "dos/io.h"

namespace rig {

class PieceReader final : public dos::Reader {
public:
    PieceReader(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}
    std::size_t read(char* buffer, std::size_t n) override {
        const std::size_t count = std::min({n, piece_, text_.size() - pos_});
        std::memcpy(buffer, text_.data() + pos_, count);
        pos_ += count;
        return count;
    }
    std::uint64_t size() const override { return text_.size(); }

private:
    std::string text_;
    std::size_t piece_;
    std::size_t pos_ = 0;
};

}  // namespace rig
