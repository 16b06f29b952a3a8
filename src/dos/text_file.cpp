#include "dos/text_file.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/host_names.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

bool endsLine(char ch) { return ch == '\r' || ch == '\n' || ch == kEndOfText; }

// The first byte of [from, to) that ends a line, or `to`: looked for 16 bytes at a time,
// as every line of a listing of a million files passes here, more than once.
const char* lineEndIn(const char* from, const char* to) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), end = _mm_set1_epi8(kEndOfText);
    for (; to - from >= 16; from += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, end));
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0) return from + __builtin_ctz(mask);
    }
#endif
    while (from < to && !endsLine(*from)) ++from;
    return from;
}

std::string_view firstLine(std::string_view content) {
    std::size_t end = 0;
    while (end < content.size() && !endsLine(content[end])) ++end;
    return content.substr(0, end);
}

std::string displayName(const fs::path& file) { return utf8ToCp437(file.filename().string()); }

// The start of a file, up to its first line end but no more than the longest line kept;
// never through a link.
std::string readUpToFirstLineEnd(const fs::path& file) {
    const std::string name = displayName(file);
    auto reader = openHostFileNoLink(file, name);
    std::string content;
    char chunk[4096];
    while (content.size() < kLongestTextLine) {
        const std::size_t got = reader->read(chunk, std::min(sizeof chunk, kLongestTextLine - content.size()));
        if (got == 0) break;
        const std::string_view part(chunk, got);
        content.append(part);
        if (firstLine(part).size() < part.size()) break;
    }
    return content;
}

void writeLines(Writer& out, const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        out.write(line.data(), line.size());
        out.write("\r\n", 2);
    }
}

}  // namespace

std::string itemRead(std::string_view content) {
    std::string line;
    for (char ch : firstLine(content))
        if (ch != '\t') line += ch;
    std::size_t pos = line.find_first_not_of(' ');
    if (pos == std::string::npos) return {};
    if (line[pos] == '"') {
        const std::size_t close = line.find('"', pos + 1);
        return line.substr(pos + 1, close == std::string::npos ? std::string::npos : close - pos - 1);
    }
    return line.substr(pos, line.find(',', pos) - pos);
}

std::string lineRead(std::string_view content) { return std::string(firstLine(content)); }

std::string readFirstItem(const fs::path& file) { return itemRead(readUpToFirstLineEnd(file)); }
std::string readFirstLine(const fs::path& file) { return lineRead(readUpToFirstLineEnd(file)); }

LineReader::LineReader(Reader& reader, std::size_t longestLine) : reader_(reader), longestLine_(longestLine) {}

bool LineReader::next(std::string& line) {
    line.clear();
    for (;;) {
        if (skipLf_ && pos_ < buffer_.size()) {
            if (buffer_[pos_] == '\n') ++pos_;
            skipLf_ = false;
        }
        const std::size_t end = std::size_t(lineEndIn(buffer_.data() + pos_, buffer_.data() + buffer_.size()) - buffer_.data());
        const std::size_t room = longestLine_ - std::min(longestLine_, line.size());
        line.append(buffer_, pos_, std::min(end - pos_, room));
        if (end < buffer_.size()) {
            const char stop = buffer_[end];
            pos_ = end + 1;
            skipLf_ = stop == '\r';
            if (stop != kEndOfText) return true;
            ended_ = true;
            buffer_.clear();
            pos_ = 0;
            return !line.empty();
        }
        if (ended_) return !line.empty();
        buffer_.resize(kChunk);
        buffer_.resize(reader_.read(buffer_.data(), kChunk));
        pos_ = 0;
        if (buffer_.empty()) ended_ = true;
    }
}

void writeTextFile(const fs::path& file, const std::vector<std::string>& lines) {
    auto out = createHostFile(file, displayName(file));
    writeLines(*out, lines);
    out->commit();
}

void appendTextFile(const fs::path& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    appendHostFile(file, displayName(file), text);
}

}  // namespace dos
