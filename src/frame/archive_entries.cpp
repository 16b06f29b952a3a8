#include "frame/archive_entries.h"

#include <cerrno>

#include "dos/errors.h"
#include "dos/text_file.h"
#include "frame/program_files.h"

namespace fs = std::filesystem;

namespace frame {

namespace {

constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

OffsetLines::OffsetLines(std::unique_ptr<dos::Reader> reader) : reader_(std::move(reader)) {}

bool OffsetLines::fill() {
    if (ended_) return false;
    if (at_ > 0) {
        buffer_.erase(0, at_);
        at_ = 0;
    }
    const std::size_t had = buffer_.size();
    buffer_.resize(had + kBlock);
    const std::size_t got = reader_->read(buffer_.data() + had, kBlock);
    buffer_.resize(had + got);
    if (got == 0) ended_ = true;
    return got > 0;
}

bool OffsetLines::next(std::string& line) {
    line.clear();
    for (;;) {
        if (at_ == buffer_.size() && !fill()) return !line.empty();
        const std::size_t start = at_;
        while (at_ < buffer_.size()) {
            const char ch = buffer_[at_];
            if (ch == '\r' || ch == '\n' || ch == dos::kEndOfText) break;
            ++at_;
        }
        const std::size_t room = kLongestLine - std::min(kLongestLine, line.size());
        line.append(buffer_, start, std::min(room, at_ - start));
        offset_ += at_ - start;
        if (at_ == buffer_.size()) {
            if (!fill()) return !line.empty();
            continue;
        }
        const char end = buffer_[at_];
        if (end == dos::kEndOfText) {
            ended_ = true;
            buffer_.clear();
            at_ = 0;
            return !line.empty();
        }
        ++at_;
        ++offset_;
        if (end == '\r') {
            if (at_ == buffer_.size()) fill();
            if (at_ < buffer_.size() && buffer_[at_] == '\n') {
                ++at_;
                ++offset_;
            }
        }
        return true;
    }
}

void OffsetLines::seek(std::uint64_t offset) {
    if (!reader_->seek(offset)) dos::throwSystemError(dos::op::read(), "", ESPIPE);
    buffer_.clear();
    at_ = 0;
    offset_ = offset;
    ended_ = false;
}

std::string_view entryNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

ArchiveEntries::ArchiveEntries(const fs::path& dir, std::string_view name) {
    const std::string listing = files::listing(name);
    listing_ = std::make_unique<OffsetLines>(dos::openHostFileNoLink(files::path(dir, listing), listing));
    const std::string record = files::entryRecord(name);
    if (files::exists(dir, record))
        record_ = std::make_unique<OffsetLines>(dos::openHostFileNoLink(files::path(dir, record), record));
}

bool ArchiveEntries::next(ListedEntry& entry) {
    if (!listing_->next(entry.path)) return false;
    entry.details.reset();
    if (record_ && record_->next(recordLine_)) {
        entry.details = parseEntryRecordLine(recordLine_, previousDate_);
        previousDate_ = entry.details ? entry.details->date : dos::EntryDate{};
    }
    return true;
}

ArchiveEntries::Position ArchiveEntries::position() const {
    return {listing_->offset(), record_ ? record_->offset() : 0, previousDate_};
}

void ArchiveEntries::seek(const Position& position) {
    listing_->seek(position.listing);
    if (record_) record_->seek(position.record);
    previousDate_ = position.date;
}

}  // namespace frame
