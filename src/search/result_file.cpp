/*
 * Collects text in pending_ and passes it on once a block is full: to writer_ if there is one,
 * otherwise as an append to appendFile_. The factory function used decides which. close() must be
 * the last call, since it flushes the rest and commits a replacing file.
 */
#include "search/result_file.h"

namespace search {

namespace {
constexpr std::size_t kBlockBytes = 256 * 1024;
}

ResultFile ResultFile::appendingTo(std::filesystem::path file, std::string dosName) {
    ResultFile result;
    // Has 2 KB to spare because the size is tested only after the text is appended.
    result.pending_.reserve(kBlockBytes + 2 * 1024);
    result.appendFile_ = std::move(file);
    result.dosName_ = std::move(dosName);
    return result;
}

ResultFile ResultFile::replacing(const std::filesystem::path& file, const std::string& dosName) {
    ResultFile result;
    result.pending_.reserve(kBlockBytes + 2 * 1024);
    result.writer_ = dos::createHostFile(file, dosName);
    return result;
}

void ResultFile::line(std::string_view text) {
    pending_.append(text);
    pending_.append("\r\n");
    if (pending_.size() >= kBlockBytes) flush();
}

void ResultFile::lines(std::string_view text) {
    pending_.append(text);
    if (pending_.size() >= kBlockBytes) flush();
}

void ResultFile::flush() {
    if (writer_)
        writer_->write(pending_.data(), pending_.size());
    else
        dos::appendHostFile(appendFile_, dosName_, pending_);
    pending_.clear();
}

void ResultFile::close() {
    flush();
    if (writer_) {
        writer_->commit();
        writer_.reset();
    }
}

}  // namespace search
