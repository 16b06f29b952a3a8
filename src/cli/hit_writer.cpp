#include "cli/hit_writer.h"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "dos/errors.h"
#include "pc/code_page.h"

namespace cli {

namespace {

constexpr std::size_t kBlock = 64 * 1024;

// The UTF-8 form of each byte, worked out once.
class PrintableTable {
public:
    PrintableTable() {
        for (int b = 0; b < 256; ++b) {
            const auto ch = static_cast<unsigned char>(b);
            const bool control = (ch < 0x20 && ch != '\t') || ch == 0x7F;
            if (control) {
                std::string glyph;
                pc::appendUtf8(glyph, pc::glyph(ch));
                forms_[ch] = glyph;
            } else {
                forms_[ch] = pc::cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(&ch), 1));
            }
        }
    }
    const std::string& operator[](unsigned char ch) const { return forms_[ch]; }

private:
    std::array<std::string, 256> forms_;
};

const PrintableTable& printable() {
    static const PrintableTable table;
    return table;
}

}  // namespace

void appendPrintable(std::string& out, std::string_view cp437) {
    const PrintableTable& table = printable();
    for (char ch : cp437) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7F)
            out += ch;
        else
            out += table[byte];
    }
}

void appendHit(std::string& out, std::string_view name, std::string_view line) {
    appendPrintable(out, name);
    out += '\t';
    appendPrintable(out, line);
    out += '\n';
}

void HitWriter::lines(std::string_view text, std::size_t hits) {
    buffer_.append(text);
    hits_ += hits;
    if (buffer_.size() >= kBlock) flush();
}

void HitWriter::flush() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw OutputError("Fehler beim Schreiben der Ausgabe: " + pc::cp437ToUtf8(dos::reasonFor(errno)));
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

}  // namespace cli
