// libarchive behind dos::readArchiveDescription. Only the archive formats are switched on,
// no compression filters: some of libarchive's filters run outside programs, and the
// archives of a CD need none of them.
#include "dos/archive_members.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "dos/cp437.h"

namespace dos {

namespace {

// Reads start small after each seek and double while the archive is read on: a seekable
// ZIP is its directory and one short local header per member, each a seek and one small
// block, while a member's data or a solid archive streams in large blocks.
constexpr std::size_t kFirstBlock = 1024;
constexpr std::size_t kLargestBlock = 64 * 1024;

// The drive's reader as libarchive's client: read, seek and skip callbacks. A failing read
// (a dos::Error, anything else thrown) becomes a fatal archive error, never an exception
// through libarchive's C frames.
class ArchiveSource {
public:
    explicit ArchiveSource(Reader& reader) : reader_(reader), seekable_(seekTo(0)) {}

    bool seekable() const { return seekable_; }

    static la_ssize_t read(archive* a, void* self, const void** buffer) {
        auto& source = *static_cast<ArchiveSource*>(self);
        try {
            const std::size_t got = source.reader_.read(source.block_.data(), source.nextBlock_);
            source.position_ += got;
            source.nextBlock_ = std::min(source.nextBlock_ * 2, kLargestBlock);
            *buffer = source.block_.data();
            return static_cast<la_ssize_t>(got);
        } catch (...) {
            archive_set_error(a, EIO, "read failed");
            return ARCHIVE_FATAL;
        }
    }

    static la_int64_t seek(archive* a, void* self, la_int64_t offset, int whence) {
        auto& source = *static_cast<ArchiveSource*>(self);
        const auto size = static_cast<la_int64_t>(std::min<std::uint64_t>(source.reader_.size(), INT64_MAX / 2));
        const la_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<la_int64_t>(source.position_) : size;
        if (offset < -base || offset > INT64_MAX / 2) return ARCHIVE_FATAL;
        const la_int64_t target = std::min(base + offset, size);
        if (!source.seekTo(static_cast<std::uint64_t>(target))) {
            archive_set_error(a, EIO, "seek failed");
            return ARCHIVE_FATAL;
        }
        return target;
    }

    // Moves on without reading; 0 tells libarchive to read its way on instead.
    static la_int64_t skip(archive*, void* self, la_int64_t request) {
        auto& source = *static_cast<ArchiveSource*>(self);
        if (!source.seekable_ || request <= 0) return 0;
        const std::uint64_t from = source.position_;
        const std::uint64_t target = std::min<std::uint64_t>(source.reader_.size(), from + std::uint64_t(request));
        if (target <= from || !source.seekTo(target)) return 0;
        return static_cast<la_int64_t>(target - from);
    }

private:
    bool seekTo(std::uint64_t offset) {
        try {
            if (!reader_.seek(offset)) return false;
        } catch (...) {
            return false;
        }
        position_ = offset;
        nextBlock_ = kFirstBlock;
        return true;
    }

    Reader& reader_;
    std::vector<char> block_ = std::vector<char>(kLargestBlock);
    std::size_t nextBlock_ = kFirstBlock;
    std::uint64_t position_ = 0;
    bool seekable_;
};

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchiveHandle = std::unique_ptr<archive, ArchiveCloser>;

ArchiveHandle openArchive(ArchiveSource& source) {
    ArchiveHandle a(archive_read_new());
    if (!a) return nullptr;
    archive_read_support_format_zip(a.get());  // the seekable reader wins where the source seeks
    archive_read_support_format_lha(a.get());
    archive_read_support_format_rar(a.get());
    archive_read_support_format_rar5(a.get());
    archive_read_support_format_7zip(a.get());
    archive_read_support_format_cab(a.get());
    archive_read_set_callback_data(a.get(), &source);
    archive_read_set_read_callback(a.get(), &ArchiveSource::read);
    archive_read_set_skip_callback(a.get(), &ArchiveSource::skip);
    if (source.seekable()) archive_read_set_seek_callback(a.get(), &ArchiveSource::seek);
    if (archive_read_open1(a.get()) != ARCHIVE_OK) return nullptr;
    return a;
}

enum class Member { Other, FileIdDiz, DescSdi };

// A top-level member of one of the two names ("./FILE_ID.DIZ" counts, "DOC/FILE_ID.DIZ" not).
Member memberKind(archive_entry* entry) {
    if (archive_entry_filetype(entry) != AE_IFREG) return Member::Other;
    const char* path = archive_entry_pathname(entry);
    if (!path) return Member::Other;
    std::string_view name(path);
    while (name.starts_with("./") || name.starts_with("/") || name.starts_with(".\\") || name.starts_with("\\"))
        name.remove_prefix(name.starts_with("/") || name.starts_with("\\") ? 1 : 2);
    const std::string upper = upcase(name);
    if (upper == "FILE_ID.DIZ") return Member::FileIdDiz;
    if (upper == "DESC.SDI") return Member::DescSdi;
    return Member::Other;
}

enum class Read { Whole, TooLong, Failed };

// The member's bytes into `text`, unless it is too long or cannot be read.
Read readMember(archive* a, archive_entry* entry, std::string& text) {
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > la_int64_t(kMaxArchiveDescription)) return Read::TooLong;
    text.clear();
    char chunk[4096];
    for (;;) {
        const la_ssize_t got = archive_read_data(a, chunk, sizeof chunk);
        if (got < 0) return Read::Failed;
        if (got == 0) return Read::Whole;
        if (text.size() + std::size_t(got) > kMaxArchiveDescription) return Read::TooLong;
        text.append(chunk, std::size_t(got));
    }
}

}  // namespace

bool archivesReadable() { return true; }

std::optional<std::string> readArchiveDescription(Reader& reader) {
    ArchiveSource source(reader);
    const ArchiveHandle a = openArchive(source);
    if (!a) return std::nullopt;
    std::optional<std::string> descSdi;
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(a.get(), &entry);
        if (status == ARCHIVE_EOF) return descSdi;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) return std::nullopt;  // damaged
        const Member kind = memberKind(entry);
        if (kind == Member::Other || (kind == Member::DescSdi && descSdi)) continue;
        std::string text;
        const Read read = readMember(a.get(), entry, text);
        if (read == Read::Failed) return std::nullopt;  // damaged (or encrypted)
        if (read == Read::TooLong) continue;              // no description
        if (kind == Member::FileIdDiz) return text;
        descSdi = std::move(text);
    }
}

}  // namespace dos
