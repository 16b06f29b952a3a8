#include "cli/hit_writer.h"

#include <unistd.h>

#include <cerrno>

#include "cli/json_output.h"
#include "cli/printable.h"
#include "dos/errors.h"
#include "pc/code_page.h"

namespace cli {

namespace {

constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

namespace {

std::string printable(std::string_view cp437) {
    std::string out;
    appendPrintable(out, cp437);
    return out;
}

void appendTab(std::string& out, const Hit& hit) {
    appendPrintable(out, archiveLabel(hit.box, hit.archiveName));
    out += '\t';
    appendPrintable(out, hit.line);
    out += '\n';
}

void appendJson(std::string& out, const Hit& hit) {
    out += "{\"archive\":";
    appendJsonString(out, printable(archiveLabel(hit.box, hit.archiveName)));
    if (!hit.box.label.empty()) {
        out += ",\"box\":";
        appendJsonString(out, hit.box.label);
    }
    out += ",\"line\":";
    appendJsonString(out, printable(hit.line));
    if (hit.entry) {
        out += ",\"entry\":";
        if (hit.entry->empty())
            out += "null";
        else
            appendJsonString(out, printable(*hit.entry));
    }
    out += "}\n";
}

}  // namespace

void appendHit(std::string& out, HitForm form, const Hit& hit) {
    if (form == HitForm::Json)
        appendJson(out, hit);
    else
        appendTab(out, hit);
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
