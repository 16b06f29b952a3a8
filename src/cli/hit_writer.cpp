#include "cli/hit_writer.h"

#include <unistd.h>

#include <cerrno>

#include "cli/printable.h"
#include "dos/errors.h"
#include "pc/code_page.h"

namespace cli {

namespace {

constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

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
