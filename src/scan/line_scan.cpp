#include "scan/line_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dos/text_file.h"

namespace scan {

namespace {

constexpr std::size_t kReadPiece = 64 * 1024;

// A line ends at CR or LF; the empty line between the two of a CR LF holds no term.
const char* firstLineEnd(const char* from, const char* to) {
    const void* lf = std::memchr(from, '\n', static_cast<std::size_t>(to - from));
    const char* end = lf ? static_cast<const char*>(lf) : to;
    const void* cr = std::memchr(from, '\r', static_cast<std::size_t>(end - from));
    return cr ? static_cast<const char*>(cr) : end;
}

// The first end-of-text mark in [from, to), or null.
const char* markIn(const char* from, const char* to) {
    return static_cast<const char*>(std::memchr(from, dos::kEndOfText, static_cast<std::size_t>(to - from)));
}

// The last CR or LF in [from, to), or null.
const char* lastLineEnd(const char* from, const char* to) {
    const auto* lf = static_cast<const char*>(memrchr(from, '\n', static_cast<std::size_t>(to - from)));
    const auto* cr = static_cast<const char*>(memrchr(from, '\r', static_cast<std::size_t>(to - from)));
    if (!lf || !cr) return lf ? lf : cr;
    return std::max(lf, cr);
}

// One pass over a text. The buffer always starts at the beginning of a line, except while a
// line longer than the whole buffer is crossed: then only its first characters, the last
// bytes a match could still start in, and whether it matched so far are kept.
class Scan {
public:
    Scan(dos::Reader& reader, const CaseBlindFinder& finder, const FoundLineVisitor& onLine, std::size_t hold,
         std::vector<char>& buffer)
        : reader_(reader), finder_(finder), onLine_(onLine), hold_(hold),
          room_(std::max(buffer.size(), 2 * (finder.size() + hold))) {
        // The reads copy into the buffer fastest where it starts on a cache line: its start
        // is moved up to one, in room the buffer has for that.
        if (buffer.size() < room_ + kScanBufferAlignment) buffer.resize(room_ + kScanBufferAlignment);
        const auto address = reinterpret_cast<std::uintptr_t>(buffer.data());
        start_ = buffer.data() + (kScanBufferAlignment - address % kScanBufferAlignment) % kScanBufferAlignment;
    }

    // True when the end-of-text mark ended the text.
    bool run() {
        while (!stopped_) {
            fill();
            std::size_t pos = 0;
            if (inLongLine_) {
                pos = continueLongLine();
                if (inLongLine_ || stopped_) continue;
            }
            const std::size_t limit = end_ ? length_ : completeLinesEnd(pos);
            searchLines(pos, limit);
            if (end_ || stopped_) break;
            const std::size_t tail = length_ - limit;
            if (tail == room_) {
                startLongLine();
                continue;
            }
            std::memmove(data(), data() + limit, tail);
            length_ = tail;
        }
        return marked_;
    }

private:
    char* data() { return start_; }

    // One read of at most a piece, so that the bytes just read are searched while the
    // processor's cache still holds them; a larger buffer only holds a long line's start.
    // The end-of-text mark is not looked for here: the term's search watches for it.
    void fill() {
        while (!end_ && length_ < room_) {
            const std::size_t n = reader_.read(data() + length_, std::min(room_ - length_, kReadPiece));
            if (n == 0) end_ = true;
            length_ += n;
            if (n > 0) return;
        }
    }

    // The position just behind the last line end at or after pos, or pos when there is none.
    std::size_t completeLinesEnd(std::size_t pos) {
        const char* end = lastLineEnd(data() + pos, data() + length_);
        return end ? static_cast<std::size_t>(end - data()) + 1 : pos;
    }

    // [from, to) holds whole lines; from is the start of one. Every byte up to the last
    // found line's end has been looked at for the mark.
    void searchLines(std::size_t from, std::size_t to) {
        const char* p = data() + from;
        const char* stop = data() + to;
        while (p < stop && !stopped_) {
            const char* hit = finder_.findOrMark(p, stop, dos::kEndOfText);
            if (hit == stop) return;
            if (*hit == dos::kEndOfText) {
                endAtMark();
                return;
            }
            const char* endBefore = lastLineEnd(p, hit);
            const char* lineStart = endBefore ? endBefore + 1 : p;
            const char* lineEnd = firstLineEnd(hit, stop);
            const char* mark = markIn(hit, lineEnd);
            const auto length = static_cast<std::size_t>((mark ? mark : lineEnd) - lineStart);
            report(std::string_view(lineStart, std::min(length, hold_)), length <= hold_);
            if (mark) endAtMark();
            p = lineEnd + 1;
        }
    }

    void endAtMark() {
        stopped_ = true;
        marked_ = true;
    }

    void report(std::string_view start, bool whole) {
        if (!onLine_(FoundLine{start, whole})) stopped_ = true;
    }

    // The whole buffer holds no line end: it starts a line longer than the buffer, unless the
    // mark ends the text first.
    void startLongLine() {
        longLineHit_ = false;
        const char* begin = data();
        const char* end = begin + length_;
        if (searchLongLine(begin, end)) {
            const auto length = static_cast<std::size_t>(end - begin);
            if (longLineHit_) report(std::string_view(begin, std::min(length, hold_)), length <= hold_);
            endAtMark();
            return;
        }
        inLongLine_ = true;
        longLineStart_.assign(begin, hold_);
        keepOverlap();
    }

    // Goes on through a long line; returns the position after its end once it is found.
    std::size_t continueLongLine() {
        const char* lineEnd = firstLineEnd(data(), data() + length_);
        const bool ended = lineEnd != data() + length_;
        const auto stop = static_cast<std::size_t>(lineEnd - data());
        const bool marked = searchLongLine(data(), lineEnd);
        if (ended || end_ || marked) {
            inLongLine_ = false;
            if (longLineHit_) report(longLineStart_, false);
            if (marked) endAtMark();
            return ended ? stop + 1 : length_;
        }
        keepOverlap();
        return 0;
    }

    // Searches a piece of a long line for the term, until it is found, and for the mark;
    // true when the mark ends the text in it.
    bool searchLongLine(const char* from, const char*& to) {
        if (!longLineHit_) {
            const char* at = finder_.findOrMark(from, to, dos::kEndOfText);
            if (at == to) return false;
            if (*at == dos::kEndOfText) {
                to = at;
                return true;
            }
            longLineHit_ = true;
            from = at;
        }
        const char* mark = markIn(from, to);
        if (mark) to = mark;
        return mark != nullptr;
    }

    // Keeps the bytes a match could still start in (none once the line has matched).
    void keepOverlap() {
        const std::size_t overlap = finder_.size() > 0 ? finder_.size() - 1 : 0;
        const std::size_t keep = longLineHit_ ? 0 : std::min(length_, overlap);
        std::memmove(data(), data() + length_ - keep, keep);
        length_ = keep;
    }

    dos::Reader& reader_;
    const CaseBlindFinder& finder_;
    const FoundLineVisitor& onLine_;
    const std::size_t hold_;
    const std::size_t room_;  // of the buffer, from start_
    char* start_ = nullptr;
    std::size_t length_ = 0;
    bool end_ = false;
    bool stopped_ = false;
    bool marked_ = false;
    bool inLongLine_ = false;
    bool longLineHit_ = false;
    std::string longLineStart_;
};

}  // namespace

bool scanLines(dos::Reader& reader, const CaseBlindFinder& term, const FoundLineVisitor& onLine, std::size_t hold,
               std::vector<char>& buffer) {
    if (term.holds('\r') || term.holds('\n') || term.holds(dos::kEndOfText)) return false;  // no line can hold it
    return Scan(reader, term, onLine, hold, buffer).run();
}

bool scanLines(dos::Reader& reader, const CaseBlindFinder& term, const FoundLineVisitor& onLine, std::size_t hold,
               std::size_t bufferSize) {
    std::vector<char> buffer(bufferSize);
    return scanLines(reader, term, onLine, hold, buffer);
}

void scanLines(const std::filesystem::path& file, const std::string& name, std::string_view term,
               const FoundLineVisitor& onLine, std::size_t hold) {
    const std::unique_ptr<dos::Reader> reader = dos::openHostFileNoLink(file, name);
    scanLines(*reader, CaseBlindFinder(term), onLine, hold);
}

}  // namespace scan
