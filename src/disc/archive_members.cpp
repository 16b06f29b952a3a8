// libarchive behind disc::readArchiveDescription. Only the archive formats are switched on,
// no compression filters: some of libarchive's filters run outside programs, and the
// archives of a CD need none of them. libarchive's own ZIP reader for seekable files holds
// the whole central directory; it is never used: ZIP directories are walked by
// disc::walkZipDirectory, and libarchive's streaming ZIP reader reads the one member.
#include "disc/archive_members.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "disc/cabinet_header.h"
#include "disc/old_archives.h"
#include "disc/rar_headers.h"
#include "disc/seven_zip_header.h"
#include "disc/zip_directory.h"
#include "disc/zip_old_member.h"
#include "pc/shared_library.h"

namespace disc {

namespace {

// The functions of the archive library, loaded when the first archive is read.
#define CDARCHIV_ARCHIVE_FUNCTIONS(F)                                                                        \
    F(archive_read_new) F(archive_read_free) F(archive_read_open1) F(archive_read_next_header)             \
    F(archive_read_data) F(archive_format) F(archive_set_error) F(archive_read_set_callback_data)          \
    F(archive_read_set_read_callback) F(archive_read_set_skip_callback) F(archive_read_set_seek_callback)   \
    F(archive_read_support_format_zip_streamable) F(archive_read_support_format_lha)                       \
    F(archive_read_support_format_rar) F(archive_read_support_format_rar5) F(archive_read_support_format_7zip) \
    F(archive_read_support_format_cab) F(archive_entry_filetype) F(archive_entry_pathname)                 \
    F(archive_entry_size_is_set) F(archive_entry_size)

struct ArchiveLibrary {
    CDARCHIV_ARCHIVE_FUNCTIONS(CDARCHIV_FUNCTION_POINTER)
};

const ArchiveLibrary* loadedArchiveLibrary() {
    static const auto bound = pc::bindLibrary<ArchiveLibrary>(
        "libarchive.so.13", [](const pc::SharedLibrary& library, ArchiveLibrary& functions) {
            return true CDARCHIV_ARCHIVE_FUNCTIONS(CDARCHIV_BIND_FUNCTION);
        });
    return bound ? &*bound : nullptr;
}

// The readers below run only once the library is loaded.
const ArchiveLibrary& library() { return *loadedArchiveLibrary(); }

// Reads start small after each seek and double while the archive is read on: a seekable
// ZIP is its directory and one short local header per member, each a seek and one small
// block, while a member's data or a solid archive streams in large blocks.
constexpr std::size_t kFirstBlock = 1024;
constexpr std::size_t kLargestBlock = 64 * 1024;

// The block of the archive readers of one thread, made at its first archive.
std::vector<char>& sourceBlock() {
    thread_local std::vector<char> block(kLargestBlock);
    return block;
}

// The drive's reader as libarchive's client: read, seek and skip callbacks. A failing read
// (whatever the stream throws) becomes a fatal archive error, never an exception
// through libarchive's C frames; it is kept and thrown again once libarchive returned.
class ArchiveSource {
public:
    explicit ArchiveSource(ByteStream& reader) : reader_(reader), block_(sourceBlock()), seekable_(seekTo(0)) {}

    bool seekable() const { return seekable_; }

    void rethrowFailure() const {
        if (failure_) std::rethrow_exception(failure_);
    }

    static la_ssize_t read(archive* a, void* self, const void** buffer) {
        auto& source = *static_cast<ArchiveSource*>(self);
        try {
            const std::size_t got = source.reader_.read(source.block_.data(), source.nextBlock_);
            source.position_ += got;
            source.nextBlock_ = std::min(source.nextBlock_ * 2, kLargestBlock);
            *buffer = source.block_.data();
            return static_cast<la_ssize_t>(got);
        } catch (...) {
            source.failure_ = std::current_exception();
            library().archive_set_error(a, EIO, "read failed");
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
            library().archive_set_error(a, EIO, "seek failed");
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

    ByteStream& reader_;
    std::vector<char>& block_;
    std::size_t nextBlock_ = kFirstBlock;
    std::uint64_t position_ = 0;
    bool seekable_;
    std::exception_ptr failure_;
};

// The bytes [start, end) of a stream, read as a stream of their own.
class StreamWindow final : public ByteStream {
public:
    StreamWindow(ByteStream& inner, std::uint64_t start, std::uint64_t end) : inner_(inner), start_(start), end_(end) {}

    std::size_t read(char* buffer, std::size_t n) override {
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, end_ - start_ - position_));
        const std::size_t got = take == 0 ? 0 : inner_.read(buffer, take);
        position_ += got;
        return got;
    }
    std::uint64_t size() const override { return end_ - start_; }
    bool seek(std::uint64_t offset) override {
        offset = std::min(offset, size());
        if (!inner_.seek(start_ + offset)) return false;
        position_ = offset;
        return true;
    }

private:
    ByteStream& inner_;
    std::uint64_t start_, end_;
    std::uint64_t position_ = 0;
};

struct ArchiveCloser {
    void operator()(archive* a) const { library().archive_read_free(a); }
};
using ArchiveHandle = std::unique_ptr<archive, ArchiveCloser>;

enum class Formats { Any, ZipMember };

ArchiveHandle openArchive(ArchiveSource& source, Formats formats) {
    ArchiveHandle a(library().archive_read_new());
    if (!a) return nullptr;
    library().archive_read_support_format_zip_streamable(a.get());
    if (formats == Formats::Any) {
        library().archive_read_support_format_lha(a.get());
        library().archive_read_support_format_rar5(a.get());
        // Their directories are measured first, which takes a stream that seeks.
        if (source.seekable()) {
            library().archive_read_support_format_rar(a.get());
            library().archive_read_support_format_7zip(a.get());
            library().archive_read_support_format_cab(a.get());
        }
    }
    library().archive_read_set_callback_data(a.get(), &source);
    library().archive_read_set_read_callback(a.get(), &ArchiveSource::read);
    library().archive_read_set_skip_callback(a.get(), &ArchiveSource::skip);
    if (source.seekable()) library().archive_read_set_seek_callback(a.get(), &ArchiveSource::seek);
    if (library().archive_read_open1(a.get()) != ARCHIVE_OK) return nullptr;
    return a;
}

using Member = DescriptionMember;

Member memberKind(archive_entry* entry) {
    if (library().archive_entry_filetype(entry) != AE_IFREG) return Member::Other;
    const char* path = library().archive_entry_pathname(entry);
    return path ? descriptionMemberKind(std::string_view(path)) : Member::Other;
}

enum class Read { Whole, TooLong, Failed };

ArchiveDescription described(Read read, std::string text) {
    if (read == Read::Whole) return ArchiveDescription::found(std::move(text));
    return ArchiveDescription::missing(read == Read::TooLong ? ArchiveGap::TooLarge : ArchiveGap::Damaged);
}

// The member's bytes into `text`, unless it is too long or cannot be read.
Read readMember(archive* a, archive_entry* entry, std::string& text) {
    if (library().archive_entry_size_is_set(entry) && library().archive_entry_size(entry) > la_int64_t(kMaxArchiveDescription)) return Read::TooLong;
    text.clear();
    char chunk[4096];
    for (;;) {
        const la_ssize_t got = library().archive_read_data(a, chunk, sizeof chunk);
        if (got < 0) return Read::Failed;
        if (got == 0) return Read::Whole;
        if (text.size() + std::size_t(got) > kMaxArchiveDescription) return Read::TooLong;
        text.append(chunk, std::size_t(got));
    }
}

// Formats whose members share one compressed stream: passing over a member decodes it.
bool decodesWhatItPasses(archive* a) {
    const int format = library().archive_format(a);
    return format == ARCHIVE_FORMAT_7ZIP || format == ARCHIVE_FORMAT_RAR_V5 || format == ARCHIVE_FORMAT_CAB;
}

// Adds the member's size to what lies before the next one; false once that is more than
// may be decoded to reach a description (a member of unknown size counts as too much).
bool stillWithinDecodingBound(archive_entry* entry, std::uint64_t& before) {
    if (!library().archive_entry_size_is_set(entry) || library().archive_entry_size(entry) < 0) return false;
    before += std::min<std::uint64_t>(std::uint64_t(library().archive_entry_size(entry)), kMaxDecodedBeforeDescription + 1);
    return before <= kMaxDecodedBeforeDescription;
}

// Any archive kind, read member by member from its start.
ArchiveDescription readFromArchive(ByteStream& reader) {
    ArchiveSource source(reader);
    const ArchiveHandle a = openArchive(source, Formats::Any);
    if (!a) {
        source.rethrowFailure();
        return ArchiveDescription::missing(ArchiveGap::Damaged);
    }
    DescriptionPick pick;
    std::uint64_t before = 0;
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = library().archive_read_next_header(a.get(), &entry);
        if (status == ARCHIVE_EOF) return pick.result(false);
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
            source.rethrowFailure();
            return pick.result(true);
        }
        const Member kind = memberKind(entry) == Member::Other ? Member::Other : pick.wants(library().archive_entry_pathname(entry));
        if (kind != Member::Other) {
            std::string text;
            const Read read = readMember(a.get(), entry, text);
            if (read == Read::Failed) source.rethrowFailure();  // the drive failed; else the member is damaged
            if (pick.take(kind, described(read, std::move(text)))) return pick.result(false);
        }
        if (decodesWhatItPasses(a.get()) && !stillWithinDecodingBound(entry, before)) {
            const ArchiveDescription found = pick.result(false);
            return found.text ? found : ArchiveDescription::missing(ArchiveGap::TooLarge);
        }
    }
}

// Where a ZIP file's description member starts, as its central directory tells.
struct ZipChoice {
    enum class Found { NotZip, Nothing, Member, Damaged, TooLong } found = Found::Nothing;
    ZipMember member;  // its name left out
};

ZipChoice chooseZipMember(ByteStream& reader) {
    std::optional<ZipChoice> diz, descSdi;
    bool tooLong = false;
    const ZipWalk walk = walkZipDirectory(reader, [&](const ZipMember& member) {
        const Member kind = descriptionMemberKind(member.name);
        if (kind == Member::Other) return true;
        if (member.uncompressedSize > kMaxArchiveDescription) {
            tooLong = true;
            return true;
        }
        ZipChoice choice{ZipChoice::Found::Member, member};
        choice.member.name = {};
        if (kind == Member::FileIdDiz) {
            diz = choice;
            return false;
        }
        if (!descSdi) descSdi = choice;
        return true;
    });
    if (walk == ZipWalk::NotZip) return {ZipChoice::Found::NotZip, {}};
    if (diz) return *diz;
    if (walk == ZipWalk::Damaged) return {ZipChoice::Found::Damaged, {}};
    if (descSdi) return *descSdi;
    if (tooLong) return {ZipChoice::Found::TooLong, {}};
    return {};  // neither member
}

// The local header, name and extra field before a member's data, and the data descriptor
// after it, each at their longest.
constexpr std::uint64_t kLocalHeaderRoom = 30 + 2 * 0xFFFF;
constexpr std::uint64_t kDescriptorRoom = 24;

constexpr std::uint16_t kStored = 0, kDeflated = 8;

// The one member, read by libarchive's streaming ZIP reader from its local header on.
ArchiveDescription readZipMember(ByteStream& reader, const ZipMember& member) {
    const std::uint64_t room = reader.size() - std::min(reader.size(), member.localHeaderOffset);
    const std::uint64_t span = kLocalHeaderRoom + std::min(member.compressedSize, room) + kDescriptorRoom;
    StreamWindow window(reader, member.localHeaderOffset, member.localHeaderOffset + std::min(span, room));
    ArchiveSource source(window);
    const ArchiveHandle a = openArchive(source, Formats::ZipMember);
    archive_entry* entry = nullptr;
    std::string text;
    const int status = a ? library().archive_read_next_header(a.get(), &entry) : ARCHIVE_FATAL;
    const Read read = status == ARCHIVE_OK || status == ARCHIVE_WARN ? readMember(a.get(), entry, text) : Read::Failed;
    source.rethrowFailure();
    if (read == Read::Failed && member.method != kStored && member.method != kDeflated)
        return ArchiveDescription::missing(ArchiveGap::UnknownMethod);
    return described(read, std::move(text));
}

bool canSeek(ByteStream& reader) {
    try {
        return reader.seek(0);
    } catch (...) {
        return false;
    }
}

}  // namespace

bool archivesReadable() { return loadedArchiveLibrary() != nullptr; }

ArchiveDescription readArchiveDescription(ByteStream& reader) {
    if (!archivesReadable()) return ArchiveDescription::none();
    // No archive of any kind read here, so damaged, as any such file is; told without a read.
    if (reader.size() < kSmallestDescribedArchive) return ArchiveDescription::missing(ArchiveGap::Damaged);
    if (canSeek(reader)) {
        if (auto old = readOldArchiveDescription(reader)) return std::move(*old);
        const ZipChoice zip = chooseZipMember(reader);
        if (zip.found == ZipChoice::Found::Nothing) return ArchiveDescription::none();
        if (zip.found == ZipChoice::Found::Damaged) return ArchiveDescription::missing(ArchiveGap::Damaged);
        if (zip.found == ZipChoice::Found::TooLong) return ArchiveDescription::missing(ArchiveGap::TooLarge);
        if (zip.found == ZipChoice::Found::Member)
            return isOldZipMethod(zip.member.method) ? readOldZipMember(reader, zip.member) : readZipMember(reader, zip.member);
        if (const auto header = sevenZipHeaderSize(reader); header && *header > kMaxSevenZipHeader)
            return ArchiveDescription::missing(ArchiveGap::TooLarge);
        if (const auto memory = sevenZipDecoderMemory(reader, kMaxSevenZipHeader); memory && *memory > kMaxDecoderMemory)
            return ArchiveDescription::missing(ArchiveGap::TooLarge);
        if (const auto members = cabinetMemberCount(reader); members && *members > kMaxCabinetMembers)
            return ArchiveDescription::missing(ArchiveGap::TooLarge);
        if (const auto rar = rarDescriptionPacking(reader); rar == RarDescriptionPacking::Packed || rar == RarDescriptionPacking::HeldWhole)
            return ArchiveDescription::missing(ArchiveGap::TooLarge);
        else if (rar == RarDescriptionPacking::Bare) return ArchiveDescription::none();
    }
    return readFromArchive(reader);
}

}  // namespace disc
