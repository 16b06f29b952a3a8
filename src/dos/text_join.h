#pragma once
// Joining text files the way "copy a+b+c target" does: each source up to its first 0x1A,
// one after another, one 0x1A at the very end. Streamed; the target appears only on commit.

#include <filesystem>
#include <memory>

#include "dos/io.h"

namespace dos {

class TextJoin {
public:
    explicit TextJoin(const std::filesystem::path& target);
    void append(Reader& source);  // up to its first 0x1A; throws dos::Error
    void commit();                // writes the final 0x1A and puts the file in place

private:
    std::unique_ptr<Writer> writer_;
};

}  // namespace dos
