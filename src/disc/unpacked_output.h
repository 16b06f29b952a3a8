#pragma once
// The unpacked bytes of a member as the old decoders write them: at most the size the
// archive claims (a description is small, so the whole of it is its own dictionary), with
// matches copied from bytes already written.

#include <algorithm>
#include <cstddef>
#include <string>

namespace disc {

class UnpackedOutput {
public:
    explicit UnpackedOutput(std::size_t size) : size_(size) { text_.reserve(size); }

    bool full() const { return text_.size() >= size_; }
    void put(char byte) {
        if (!full()) text_.push_back(byte);
    }
    // `length` bytes from `distance` bytes back (1: the last byte written). Bytes before
    // the start read as 0 where the format says so; otherwise such a match is damage.
    bool copy(std::size_t distance, std::size_t length, bool zerosBeforeStart) {
        if (distance == 0 || (distance > text_.size() && !zerosBeforeStart)) return false;
        length = std::min(length, size_ - text_.size());
        for (std::size_t i = 0; i < length; ++i)
            text_.push_back(distance > text_.size() ? '\0' : text_[text_.size() - distance]);
        return true;
    }
    std::string& text() { return text_; }

private:
    std::size_t size_;
    std::string text_;
};

}  // namespace disc
