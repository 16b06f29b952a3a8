#pragma once
// Byte streams of the DOS layer. Readers come from any drive (a host directory, a CD
// image); writers always write a temporary file beside the target and put it in place
// only on commit(), so a failure never leaves a half-written or empty file behind.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "disc/byte_stream.h"
#include "disc/data_blocks.h"

namespace dos {

// read(), size() and seek() as a disc::ByteStream, so the format readers of the disc layer
// read a drive's files directly; a read error or a failing drive throws dos::Error.
class Reader : public disc::ByteStream {
public:
    // The open host file behind this reader; -1 when there is none (a file on a CD image).
    virtual int hostDescriptor() const { return -1; }
    // Where the reader's bytes lie as they are in a host file (a host file itself, a file of
    // an image of plain sectors), so that the kernel can copy them; none where they do not.
    virtual std::optional<disc::HostBytes> hostBytes() const { return std::nullopt; }
};

class Writer {
public:
    virtual ~Writer() = default;  // without commit(): the temporary file is removed
    virtual void write(const char* data, std::size_t n) = 0;  // throws dos::Error
    virtual void flush() = 0;  // hands what write() holds back to the file now; throws dos::Error
    virtual void commit() = 0;  // flushes, then renames the temporary file over the target
    // Cuts what was written so far back to its first n bytes; writing goes on from there.
    virtual void truncate(std::uint64_t n) = 0;  // throws dos::Error
    // Appends n bytes of `source`, from its byte `offset` on, inside the kernel, where the
    // source's bytes lie in a host file (hostBytes) and both file systems allow it; false (and nothing copied) where they do not. Throws
    // dos::Error, also when the source ends early. The reader's own position is not used.
    virtual bool copyFrom(Reader& source, std::uint64_t offset, std::uint64_t n) {
        (void)source;
        (void)offset;
        (void)n;
        return false;
    }
    // Starts writing what is on file out to the disc, without waiting, where the commit
    // would otherwise wait for all of it at once (a file that replaces another). For a long
    // copy, called after each piece, so that the disc writes while the copy goes on.
    virtual void startWriteback() {}
};

// A text held in memory, read like a file.
class MemoryReader : public Reader {
public:
    explicit MemoryReader(std::string text) : text_(std::move(text)) {}
    std::size_t read(char* buffer, std::size_t n) override;
    std::uint64_t size() const override { return text_.size(); }

private:
    std::string text_;
    std::size_t pos_ = 0;
};

// `name` is the DOS name used in error messages. Only regular files are opened for reading:
// a directory, FIFO, device or socket throws dos::Error (and never blocks).
std::unique_ptr<Reader> openHostFile(const std::filesystem::path& file, const std::string& name);
// The same, but a symbolic link in the file's place is refused, never followed: for the
// files of the program directory, which must not show what a link points at.
std::unique_ptr<Reader> openHostFileNoLink(const std::filesystem::path& file, const std::string& name);
// The size of the regular file `file` (spelt as openHostFileNoLink finds it), no symbolic
// link followed; 0 where there is none. For a reader planning its reads, not for a check.
std::uint64_t hostFileSizeNoLink(const std::filesystem::path& file);
// The entry `hostName` of the open directory `dirFd`, a file of a drive: a symbolic link is
// refused as well, never followed.
std::unique_ptr<Reader> openHostFileAt(int dirFd, const std::string& hostName, const std::string& name);
std::unique_ptr<Writer> createHostFile(const std::filesystem::path& file, const std::string& name);
// Removes the temporary files that writers of ended processes (a crash, a kill -9) left in
// `dir`; those of running processes stay. Failures are ignored: the files are hidden and
// never match a DOS name.
void removeStaleTemporaries(const std::filesystem::path& dir);
// Opens (creating it if missing), appends the bytes, closes. Throws dos::Error.
void appendHostFile(const std::filesystem::path& file, const std::string& name, std::string_view bytes);

}  // namespace dos
