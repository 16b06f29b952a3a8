#include "disc/member_bits.h"

#include <algorithm>

namespace disc {

MemberBytes::MemberBytes(ByteStream& stream, std::uint64_t start, std::uint64_t length)
    : stream_(stream), left_(stream.seek(start) ? length : 0) {}

bool MemberBytes::refill() {
    at_ = held_ = 0;
    if (left_ == 0) return false;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left_, buffer_.size()));
    held_ = stream_.read(reinterpret_cast<char*>(buffer_.data()), want);
    left_ = held_ == 0 ? 0 : left_ - held_;
    return held_ > 0;
}

}  // namespace disc
