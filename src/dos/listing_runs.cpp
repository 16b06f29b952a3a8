#include "dos/listing_runs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dos/cp437.h"
#include "dos/errors.h"

namespace dos {

namespace {

// prefix, second prefix, position, name length, place length, flags, stored length, size,
// date (seconds, offset, known)
constexpr std::size_t headerBytes = 8 + 8 + 4 + 2 + 2 + 1 + 2 + 8 + 8 + 2 + 1;
constexpr std::size_t writeBuffer = 64 * 1024;
constexpr std::size_t readBuffer = 16 * 1024;  // holds the longest record (a name of 4,096, a place of 255)

const std::string kTemporary = "(temporary)";

// Bytes that are equal are equal upper-cased too: only where two names first differ, and
// on from there, are the bytes upper-cased. The first `same` bytes are equal upper-cased.
int compareUpcased(std::string_view a, std::string_view b, std::size_t same) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = std::min(same, common);; ++i) {
        i = std::size_t(std::mismatch(a.begin() + std::ptrdiff_t(i), a.begin() + std::ptrdiff_t(common),
                                      b.begin() + std::ptrdiff_t(i)).first - a.begin());
        if (i == common) break;
        const auto x = static_cast<unsigned char>(upcase(a[i])), y = static_cast<unsigned char>(upcase(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

bool inListingOrder(std::uint64_t prefixA, std::string_view nameA, std::uint32_t positionA, std::uint64_t prefixB,
                    std::string_view nameB, std::uint32_t positionB) {
    if (prefixA != prefixB) return prefixA < prefixB;
    if (const int upcased = compareUpcased(nameA, nameB, 8)) return upcased < 0;
    if (const int spelled = nameA.compare(nameB)) return spelled < 0;
    return positionA < positionB;
}

std::shared_ptr<RunFile> RunFile::open(const std::filesystem::path& dir) {
    OwnedFd fd(::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (!fd.valid()) return nullptr;
    return std::shared_ptr<RunFile>(new RunFile(std::move(fd)));
}

void RunFile::append(const char* bytes, std::size_t n) {
    while (n > 0) {
        const ssize_t written = ::pwrite(fd_.get(), bytes, n, off_t(size_));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throwSystemError(op::write(), kTemporary, written < 0 ? errno : ENOSPC);
        bytes += written;
        n -= std::size_t(written);
        size_ += std::uint64_t(written);
    }
}

std::size_t RunFile::readAt(std::uint64_t offset, char* buffer, std::size_t n) const {
    for (;;) {
        const ssize_t got = ::pread(fd_.get(), buffer, n, off_t(offset));
        if (got >= 0) return std::size_t(got);
        if (errno != EINTR) throwSystemError(op::read(), kTemporary, errno);
    }
}

void RunWriter::begin() {
    buffer_.reserve(writeBuffer);
    buffer_.clear();
    run_ = {file_->size(), file_->size()};
}

void RunWriter::add(const RunRecord& record) {
    if (buffer_.size() + headerBytes + record.stored.size() > writeBuffer) flush();
    const std::size_t at = buffer_.size();
    buffer_.resize(at + headerBytes + record.stored.size());
    char* out = buffer_.data() + at;
    const auto storedLength = static_cast<std::uint16_t>(record.stored.size());
    std::memcpy(out, &record.prefix, 8);
    std::memcpy(out + 8, &record.secondPrefix, 8);
    std::memcpy(out + 16, &record.position, 4);
    std::memcpy(out + 20, &record.nameLength, 2);
    std::memcpy(out + 22, &record.placeLength, 2);
    std::memcpy(out + 24, &record.flags, 1);
    std::memcpy(out + 25, &storedLength, 2);
    std::memcpy(out + 27, &record.size, 8);
    std::memcpy(out + 35, &record.date.localSeconds, 8);
    std::memcpy(out + 43, &record.date.utcOffsetMinutes, 2);
    out[45] = record.date.known ? 1 : 0;
    if (!record.stored.empty()) std::memcpy(out + headerBytes, record.stored.data(), record.stored.size());
}

void RunWriter::flush() {
    file_->append(buffer_.data(), buffer_.size());
    run_.end += buffer_.size();
    buffer_.clear();
}

Run RunWriter::end() {
    flush();
    buffer_ = {};
    return run_;
}

// One run read record by record through its buffer.
class RunMerge::Reader {
public:
    Reader(const RunFile& file, const Run& run) : file_(file), next_(run.start), end_(run.end) { advance(); }

    bool done() const { return done_; }
    const RunRecord& top() const { return record_; }

    void advance() {
        if (!ensure(headerBytes)) return;
        const char* at = buffer_.data() + used_;
        std::uint16_t storedLength = 0;
        std::memcpy(&record_.prefix, at, 8);
        std::memcpy(&record_.secondPrefix, at + 8, 8);
        std::memcpy(&record_.position, at + 16, 4);
        std::memcpy(&record_.nameLength, at + 20, 2);
        std::memcpy(&record_.placeLength, at + 22, 2);
        std::memcpy(&record_.flags, at + 24, 1);
        std::memcpy(&storedLength, at + 25, 2);
        std::memcpy(&record_.size, at + 27, 8);
        std::memcpy(&record_.date.localSeconds, at + 35, 8);
        std::memcpy(&record_.date.utcOffsetMinutes, at + 43, 2);
        record_.date.known = at[45] != 0;
        if (!ensure(headerBytes + storedLength)) return;
        record_.stored = {buffer_.data() + used_ + headerBytes, storedLength};
        used_ += headerBytes + storedLength;
    }

private:
    // Whether `n` bytes of the run from used_ on are in the buffer, refilling it as needed.
    bool ensure(std::size_t n) {
        if (held_ - used_ >= n) return true;
        if (buffer_.empty()) buffer_.resize(readBuffer);
        std::memmove(buffer_.data(), buffer_.data() + used_, held_ - used_);
        held_ -= used_;
        used_ = 0;
        while (held_ < n && next_ < end_) {
            const std::size_t want = std::size_t(std::min<std::uint64_t>(buffer_.size() - held_, end_ - next_));
            const std::size_t got = file_.readAt(next_, buffer_.data() + held_, want);
            if (got == 0) throwSystemError(op::read(), kTemporary, EIO);
            held_ += got;
            next_ += got;
        }
        done_ = held_ < n;
        return !done_;
    }

    const RunFile& file_;
    std::uint64_t next_, end_;
    std::vector<char> buffer_;
    std::size_t used_ = 0, held_ = 0;
    RunRecord record_;
    bool done_ = false;
};

RunMerge::RunMerge(std::shared_ptr<RunFile> file, std::vector<Run> runs) : file_(std::move(file)) {
    while (runs.size() > fanIn) {
        // The first runs become one at the end of the file, until few enough are left.
        start(std::vector<Run>(runs.begin(), runs.begin() + fanIn));
        RunWriter longer(file_);
        longer.begin();
        for (; !done(); pop()) longer.add(top());
        runs.erase(runs.begin(), runs.begin() + fanIn);
        runs.push_back(longer.end());
    }
    start(std::move(runs));
}

RunMerge::~RunMerge() = default;
RunMerge::RunMerge(RunMerge&&) noexcept = default;
RunMerge& RunMerge::operator=(RunMerge&&) noexcept = default;

void RunMerge::start(std::vector<Run> runs) {
    readers_.clear();
    heap_.clear();
    for (const Run& run : runs) {
        readers_.push_back(std::make_unique<Reader>(*file_, run));
        if (!readers_.back()->done()) heap_.push_back(readers_.size() - 1);
    }
    std::make_heap(heap_.begin(), heap_.end(), [this](std::size_t a, std::size_t b) { return later(a, b); });
}

bool RunMerge::done() const { return heap_.empty(); }

const RunRecord& RunMerge::top() const { return readers_[heap_.front()]->top(); }

// The reader on top moves on and sinks to where its next entry belongs: while its run comes
// before the others' (one run after another, as a directory kept in order gives them), that
// is two comparisons an entry.
void RunMerge::pop() {
    Reader& reader = *readers_[heap_.front()];
    reader.advance();
    if (reader.done()) {
        heap_.front() = heap_.back();
        heap_.pop_back();
    }
    siftDownTop();
}

void RunMerge::siftDownTop() {
    const std::size_t count = heap_.size();
    std::size_t at = 0;
    for (;;) {
        const std::size_t left = 2 * at + 1;
        if (left >= count) return;
        const std::size_t right = left + 1;
        const std::size_t first = right < count && later(heap_[left], heap_[right]) ? right : left;
        if (!later(heap_[at], heap_[first])) return;
        std::swap(heap_[at], heap_[first]);
        at = first;
    }
}

// The heap keeps the reader with the first entry on top.
bool RunMerge::later(std::size_t a, std::size_t b) const {
    const RunRecord& x = readers_[a]->top();
    const RunRecord& y = readers_[b]->top();
    if (x.prefix == y.prefix && x.secondPrefix != y.secondPrefix) return y.secondPrefix < x.secondPrefix;
    return inListingOrder(y.prefix, y.name(), y.position, x.prefix, x.name(), x.position);
}

}  // namespace dos
