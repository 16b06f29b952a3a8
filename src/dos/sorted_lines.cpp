#include "dos/sorted_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <queue>

#include "dos/cp437.h"
#include "dos/errors.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

// At most this many runs are read at once: each holds a file and its buffer open.
constexpr std::size_t kMergedAtOnce = 32;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void fail(const std::string& operation, const fs::path& where, int error) {
    throwSystemError(operation, utf8ToCp437(where.string()), error);
}

File open(const fs::path& file, const char* mode) {
    File opened(std::fopen(file.c_str(), mode));
    if (!opened) fail(mode[0] == 'r' ? op::read() : op::write(), file, errno);
    return opened;
}

void put(std::FILE* out, std::string_view line, const fs::path& file) {
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size() || std::fputc('\n', out) == EOF)
        fail(op::write(), file, errno);
}

void close(File& out, const fs::path& file) {
    if (std::fclose(out.release()) != 0) fail(op::write(), file, errno);
}

// One run being merged: its next line.
struct RunReader {
    File file;
    std::string line;
    bool next() {
        line.clear();
        for (int ch; (ch = std::getc(file.get())) != EOF;) {
            if (ch == '\n') return true;
            line += static_cast<char>(ch);
        }
        return !line.empty();
    }
};

fs::path temporaryDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = (base && *base ? fs::path(base) : fs::temp_directory_path()) / "cdarchiv-XXXXXX";
    if (!::mkdtemp(pattern.data())) fail(op::create(), pattern, errno);
    return pattern;
}

}  // namespace

SortedLines::SortedLines(std::size_t memory) : memory_(memory) {}

SortedLines::~SortedLines() {
    if (directory_.empty()) return;
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

void SortedLines::add(std::string_view line) {
    if (held_.size() + line.size() + lines_.size() * sizeof(lines_[0]) > memory_ && !lines_.empty()) writeRun();
    // Room for a whole run at once: grown by doubling, the buffer would end up to twice that.
    if (held_.capacity() < memory_) held_.reserve(memory_);
    lines_.emplace_back(static_cast<std::uint32_t>(held_.size()), static_cast<std::uint32_t>(line.size()));
    held_ += line;
}

fs::path SortedLines::nextRunName() {
    if (directory_.empty()) directory_ = temporaryDirectory();
    return directory_ / ("run" + std::to_string(runNames_++));
}

void SortedLines::writeRun() {
    const auto text = [this](const std::pair<std::uint32_t, std::uint32_t>& at) {
        return std::string_view(held_).substr(at.first, at.second);
    };
    std::sort(lines_.begin(), lines_.end(), [&](const auto& a, const auto& b) { return text(a) < text(b); });
    const fs::path name = nextRunName();
    File out = open(name, "w");
    for (const auto& at : lines_) put(out.get(), text(at), name);
    close(out, name);
    runs_.push_back(name);
    held_.clear();
    lines_.clear();
    held_.shrink_to_fit();
    lines_.shrink_to_fit();
}

fs::path SortedLines::mergeRuns(const std::vector<fs::path>& runs) {
    std::vector<RunReader> readers;
    for (const fs::path& run : runs) readers.push_back({open(run, "r"), {}});
    const auto later = [&](std::size_t a, std::size_t b) { return readers[a].line > readers[b].line; };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> next(later);
    for (std::size_t i = 0; i < readers.size(); ++i)
        if (readers[i].next()) next.push(i);
    const fs::path name = nextRunName();
    File out = open(name, "w");
    while (!next.empty()) {
        const std::size_t i = next.top();
        next.pop();
        put(out.get(), readers[i].line, name);
        if (readers[i].next()) next.push(i);
    }
    close(out, name);
    for (const fs::path& run : runs) fs::remove(run);
    return name;
}

fs::path SortedLines::sorted() {
    if (!lines_.empty() || runs_.empty()) writeRun();
    while (runs_.size() > 1) {
        std::vector<fs::path> merged;
        for (std::size_t i = 0; i < runs_.size(); i += kMergedAtOnce)
            merged.push_back(mergeRuns({runs_.begin() + std::ptrdiff_t(i), runs_.begin() + std::ptrdiff_t(std::min(runs_.size(), i + kMergedAtOnce))}));
        runs_ = std::move(merged);
    }
    return runs_.front();
}

}  // namespace dos
