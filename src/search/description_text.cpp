#include "search/description_text.h"

#include <algorithm>
#include <cstring>

#include "dos/text_file.h"

namespace search {

namespace {

constexpr std::size_t kNameColumns = 12;
constexpr std::size_t kBlock = 64 * 1024;
// No file name is longer; more of a "name" is dropped.
constexpr std::size_t kMaxName = 1024;

bool isLineEnd(char ch) { return ch == '\r' || ch == '\n'; }
bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }

void appendEntryStart(std::string& out, std::string_view name) {
    out += name;
    if (name.size() < kNameColumns) out.append(kNameColumns - name.size(), ' ');
    out += ' ';
}

// Reads the DESCRIPT.ION block by block and hands out the converted lines. Where a line is
// in its reading: before the name, in a plain or a quoted name, in the blanks after it, in
// the description.
class DescriptIonReader final : public dos::Reader {
public:
    explicit DescriptIonReader(std::unique_ptr<dos::Reader> source) : source_(std::move(source)) {}

    std::size_t read(char* buffer, std::size_t n) override {
        while (out_.size() == outAt_ && state_ != State::Ended) convertBlock();
        const std::size_t count = std::min(n, out_.size() - outAt_);
        std::memcpy(buffer, out_.data() + outAt_, count);
        outAt_ += count;
        return count;
    }
    std::uint64_t size() const override { return 0; }  // not known before the end

private:
    enum class State { LineStart, PlainName, QuotedName, AfterName, Description, Ended };

    void convertBlock() {
        out_.clear();
        outAt_ = 0;
        in_.resize(kBlock);
        in_.resize(source_->read(in_.data(), in_.size()));
        if (in_.empty()) return endText();
        for (char ch : in_) {
            if (ch == dos::kEndOfText) return endText();
            take(ch);
        }
    }

    void take(char ch) {
        switch (state_) {
            case State::LineStart:
                if (isLineEnd(ch) || isBlank(ch)) return;
                name_.clear();
                if (ch == '"') {
                    state_ = State::QuotedName;
                } else {
                    state_ = State::PlainName;
                    name_ += ch;
                }
                return;
            case State::PlainName:
            case State::QuotedName:
                if (isLineEnd(ch)) return endLine();
                if (state_ == State::QuotedName ? ch == '"' : isBlank(ch)) {
                    state_ = State::AfterName;
                } else if (name_.size() < kMaxName) {
                    name_ += ch;
                }
                return;
            case State::AfterName:
                if (isLineEnd(ch)) return endLine();
                if (isBlank(ch)) return;
                appendEntryStart(out_, name_);
                state_ = State::Description;
                out_ += ch;
                return;
            case State::Description:
                if (isLineEnd(ch)) return endLine();
                out_ += ch;
                return;
            case State::Ended:
                return;
        }
    }

    // An entry without a description still names its file.
    void endLine() {
        if (state_ != State::Description && state_ != State::LineStart) appendEntryStart(out_, name_);
        if (state_ != State::LineStart) out_ += "\r\n";
        state_ = State::LineStart;
    }

    void endText() {
        endLine();
        state_ = State::Ended;
    }

    std::unique_ptr<dos::Reader> source_;
    std::string in_;
    std::string out_;
    std::size_t outAt_ = 0;
    std::string name_;
    State state_ = State::LineStart;
};

}  // namespace

std::unique_ptr<dos::Reader> descriptIonLines(std::unique_ptr<dos::Reader> descriptIon) {
    return std::make_unique<DescriptIonReader>(std::move(descriptIon));
}

std::string dizLines(std::string_view archiveName, std::string_view diz) {
    dos::MemoryReader text{std::string(diz)};
    dos::LineReader lines(text);
    std::string out;
    bool first = true;
    for (std::string line; lines.next(line);) {
        if (std::all_of(line.begin(), line.end(), isBlank)) continue;
        if (first)
            appendEntryStart(out, archiveName);
        else
            out.append(kNameColumns + 1, ' ');
        first = false;
        out += line;
        out += "\r\n";
    }
    return out;
}

std::unique_ptr<dos::Reader> textReader(std::string text) { return std::make_unique<dos::MemoryReader>(std::move(text)); }

}  // namespace search
