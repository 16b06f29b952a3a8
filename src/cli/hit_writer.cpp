#include "cli/hit_writer.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cli/json_output.h"
#include "cli/printable.h"
#include "dos/errors.h"
#include "pc/code_page.h"

namespace cli {

namespace {

// What the buffer gathers before it goes out.
constexpr std::size_t kBlock = 64 * 1024;

std::string printable(std::string_view text, pc::CodePage codePage = pc::CodePage::Cp437) {
    std::string out;
    appendPrintable(out, text, codePage);
    return out;
}

}  // namespace

ArchiveHits::ArchiveHits(HitForm form, const Box& box, std::string_view archiveName, pc::CodePage codePage)
    : form_(form), codePage_(codePage) {
    const std::string label = printable(archiveLabel(box, archiveName));
    if (form == HitForm::Tab) {
        head_ = label + '\t';
        return;
    }
    head_ = "{\"archive\":";
    appendJsonString(head_, label);
    if (!box.label.empty()) {
        head_ += ",\"box\":";
        appendJsonString(head_, box.label);
    }
    head_ += ",\"line\":";
}

void ArchiveHits::append(std::string& out, std::string_view line, std::optional<std::string_view> entry,
                         std::string_view moreFields) const {
    out += head_;
    if (form_ == HitForm::Tab) {
        appendPrintable(out, line, codePage_);
        out += '\n';
        return;
    }
    appendPrintableJsonString(out, line, codePage_);
    if (entry) {
        out += ",\"entry\":";
        if (entry->empty())
            out += "null";
        else
            appendPrintableJsonString(out, *entry, codePage_);
    }
    out += moreFields;
    out += "}\n";
}

void appendHit(std::string& out, HitForm form, const Hit& hit) {
    ArchiveHits(form, hit.box, hit.archiveName).append(out, hit.line, hit.entry);
}

// Small pieces gather in the buffer; a large one goes out behind them in the same call.
void HitWriter::lines(std::string_view text, std::size_t hits) {
    hits_ += hits;
    if (buffer_.size() + text.size() < kBlock) {
        buffer_.append(text);
        return;
    }
    write(buffer_, text);
    buffer_.clear();
}

void HitWriter::flush() {
    write(buffer_, {});
    buffer_.clear();
}

void HitWriter::write(std::string_view first, std::string_view second) {
    while (!first.empty() || !second.empty()) {
        iovec pieces[2] = {{const_cast<char*>(first.data()), first.size()}, {const_cast<char*>(second.data()), second.size()}};
        const ssize_t n = ::writev(fd_, pieces, 2);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw OutputError("Fehler beim Schreiben der Ausgabe: " + pc::cp437ToUtf8(dos::reasonFor(errno)));
        const std::size_t ofFirst = std::min(static_cast<std::size_t>(n), first.size());
        first.remove_prefix(ofFirst);
        second.remove_prefix(static_cast<std::size_t>(n) - ofFirst);
    }
}

}  // namespace cli
