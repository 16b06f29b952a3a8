#pragma once
// Joining text files the way "copy a+b+c target" does: each source up to its first 0x1A,
// one after another, one 0x1A at the very end. Streamed; the target appears only on commit.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "dos/io.h"

namespace dos {

class TextJoin {
public:
    explicit TextJoin(const std::filesystem::path& target);
    // Up to its first 0x1A. False when the source fails before that: then nothing of it
    // stays, as if it had not been given. Throws dos::Error when writing fails.
    bool append(Reader& source);
    void commit();  // writes the final 0x1A and puts the file in place

private:
    std::unique_ptr<Writer> writer_;
    std::uint64_t written_ = 0;
};

}  // namespace dos
