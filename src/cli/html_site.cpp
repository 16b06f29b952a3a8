#include "cli/html_site.h"

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "cli/entry_fields.h"
#include "cli/export_command.h"
#include "cli/html_site_assets.h"
#include "cli/json_output.h"
#include "cli/printable.h"
#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/io.h"
#include "dos/sorted_lines.h"
#include "frame/archive_entries.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

constexpr std::size_t kEntriesPerChunk = 256;    // as the script's perChunk
constexpr std::size_t kDescriptionWords = 16;    // of each description, into the index
constexpr std::size_t kDescriptionShown = 200;   // bytes of a description in the entry files

struct DiscSummary {
    std::string label;  // UTF-8
    std::string box;
    std::string name;
    std::uint64_t files = 0, bytes = 0;
    std::size_t chunks = 0;
};

void writeSiteFile(const fs::path& file, std::string_view text) {
    auto out = dos::createHostFile(file, dos::utf8ToCp437(file.filename().string()));
    out->write(text.data(), text.size());
    out->commit();
}

std::string html(std::string_view utf8) {
    std::string out;
    for (char ch : utf8) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += ch;
        }
    }
    return out;
}


std::string jsString(std::string_view utf8) {
    std::string out;
    appendJsonString(out, utf8);
    return out;
}

bool isWordByte(unsigned char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || ch >= 0x80; }

// The index file a word stands in: its first two characters, letters and digits as they
// are, anything else as "_".
std::string shardOf(std::string_view word) {
    std::string key;
    for (std::size_t i = 0; i < 2 && i < word.size(); ++i) {
        const auto ch = static_cast<unsigned char>(word[i]);
        key += (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') ? char(ch) : '_';
    }
    return key;
}

// The upper-cased words of a text (code page 437), at most `most` of them.
void addWords(std::string_view text, std::size_t most, std::set<std::string>& words) {
    const std::string upcased = dos::upcase(text);
    std::size_t taken = 0;
    for (std::size_t at = 0; at < upcased.size() && taken < most;) {
        while (at < upcased.size() && !isWordByte(static_cast<unsigned char>(upcased[at]))) ++at;
        std::size_t end = at;
        while (end < upcased.size() && isWordByte(static_cast<unsigned char>(upcased[end]))) ++end;
        if (end - at >= 2) {
            words.insert(upcased.substr(at, end - at));
            ++taken;
        }
        at = end;
    }
}

// "c12-3.js" and the like, put together by appending: GCC 12 warns falsely about
// "c" + std::to_string(...).
std::string fileName(std::string_view prefix, std::size_t n, std::string_view suffix) {
    std::string name(prefix);
    name += std::to_string(n);
    name += suffix;
    return name;
}

// N of a disc page's name "dN.html"; none for any other name.
std::optional<std::size_t> discPageNumber(std::string_view name) {
    if (!name.starts_with('d') || !name.ends_with(".html")) return std::nullopt;
    const std::string_view digits = name.substr(1, name.size() - 6);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    return static_cast<std::size_t>(std::stoul(std::string(digits)));
}

std::string padded(std::size_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%08zu", n);
    return text;
}

class SiteWriter {
public:
    SiteWriter(const fs::path& dir, const std::vector<ArchiveText>& archives) : dir_(dir), archives_(archives) {
        for (const ArchiveText& archive : archives)
            discs_.push_back({printableText(archiveLabel(archive.box, archive.archiveName)), archive.box.label, printableText(archive.archiveName)});
    }

    void write() {
        std::error_code error;
        fs::create_directories(dir_ / "data", error);
        if (error) dos::throwSystemError(dos::op::create(), dos::utf8ToCp437((dir_ / "data").string()), error.value());
        removeFormerData();
        removeFormerDiscPages();
        forEachExportedEntry(archives_, [this](const ExportedEntry& e) { add(e); });
        endChunk();
        writeIndexFiles();
        writeSiteFile(dir_ / "data" / "discs.js", discList());
        writeSiteFile(dir_ / "style.css", kSiteStyle);
        writeSiteFile(dir_ / "site.js", kSiteScript);
        for (std::size_t d = 0; d < discs_.size(); ++d) writeSiteFile(dir_ / fileName("d", d, ".html"), discPage(d));
        writeSiteFile(dir_ / "index.html", firstPage());
    }

private:
    // What an export before left in data/ and this one may not write again.
    void removeFormerData() {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_ / "data", error)) {
            const std::string name = entry.path().filename().string();
            const bool ours = name.ends_with(".js") && (name.starts_with("c") || name.starts_with("s-"));
            if (ours && entry.is_regular_file(error) && !entry.is_symlink(error)) fs::remove(entry.path(), error);
        }
    }

    // The pages of discs an export before had beyond this one's: they would open onto a
    // disc the site no longer has.
    void removeFormerDiscPages() {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_, error)) {
            const auto number = discPageNumber(entry.path().filename().string());
            if (number && *number >= discs_.size() && entry.is_regular_file(error) && !entry.is_symlink(error))
                fs::remove(entry.path(), error);
        }
    }

    void add(const ExportedEntry& e) {
        const std::size_t d = static_cast<std::size_t>(&e.archive - archives_.data());
        if (d != disc_) {
            endChunk();
            disc_ = d;
            inDisc_ = 0;
        }
        const frame::ListedEntry& entry = e.entry;
        const bool folder = entry.details && entry.details->kind == frame::EntryKind::Folder;
        const bool link = entry.details && entry.details->kind == frame::EntryKind::Link;
        chunk_ += chunkRows_ == 0 ? "[" : ",";
        chunk_ += '[' + jsString(printableText(entry.path)) + (folder ? ",\"d\"," : link ? ",\"l\"," : ",\"f\",");
        const bool sized = entry.details && !folder && !link;
        chunk_ += sized ? std::to_string(entry.details->size) : "null";
        chunk_ += ",\"" + (entry.details ? dos::iso8601(entry.details->date) : std::string()) + "\",";
        chunk_ += jsString(printableText(e.description.substr(0, kDescriptionShown), e.descriptionCodePage)) + ']';
        if (!folder) {
            ++discs_[d].files;
            if (sized) discs_[d].bytes += entry.details->size;
        }
        indexWords(entry.path, e.description, d, inDisc_);
        ++inDisc_;
        if (++chunkRows_ == kEntriesPerChunk) endChunk();
    }

    void indexWords(std::string_view path, std::string_view description, std::size_t d, std::size_t n) {
        const std::string_view name = frame::entryNameOf(path);
        words_.clear();
        words_.insert(dos::upcase(name));
        addWords(name, kDescriptionWords, words_);
        addWords(description, kDescriptionWords, words_);
        for (const std::string& word : words_)
            if (word.size() >= 2) index_.add(shardOf(word) + '\t' + word + '\t' + padded(d) + '\t' + padded(n));
    }

    void endChunk() {
        if (chunkRows_ == 0) return;
        const std::size_t k = discs_[disc_].chunks++;
        const std::string head = "CDX.chunk(" + std::to_string(disc_) + "," + std::to_string(k) + ",";
        writeSiteFile(dir_ / "data" / fileName(fileName("c", disc_, "-"), k, ".js"), head + chunk_ + "]);\n");
        chunk_.clear();
        chunkRows_ = 0;
    }

    // The sorted words, one index file for each first two characters.
    void writeIndexFiles() {
        frame::OffsetLines lines(dos::openHostFile(index_.sorted(), "index"));
        std::string line, shard, text;
        const auto flush = [&] {
            if (!shard.empty()) writeSiteFile(dir_ / "data" / ("s-" + shard + ".js"), "CDX.shard(\"" + shard + "\",[" + text + "]);\n");
            text.clear();
        };
        while (lines.next(line)) {
            const std::size_t a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
            if (line.compare(0, a, shard) != 0) {
                flush();
                shard = line.substr(0, a);
            }
            if (!text.empty()) text += ',';
            text += '[' + jsString(printableText(line.substr(a + 1, b - a - 1))) + ',' + std::to_string(std::stoul(line.substr(b + 1, c - b - 1))) +
                    ',' + std::to_string(std::stoul(line.substr(c + 1))) + ']';
        }
        flush();
    }

    std::string discList() const {
        std::string text = "CDX.discs([";
        for (std::size_t d = 0; d < discs_.size(); ++d) {
            if (d > 0) text += ',';
            text += "{\"label\":" + jsString(discs_[d].label) + ",\"chunks\":" + std::to_string(discs_[d].chunks) + '}';
        }
        return text + "]);\n";
    }

    static std::string pageHead(const std::string& title) {
        return "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + html(title) +
               "</title>\n<link rel=\"stylesheet\" href=\"style.css\">\n<script src=\"site.js\"></script>\n"
               "<script src=\"data/discs.js\"></script>\n</head>\n";
    }
    static std::string searchForm() {
        return "<form id=\"search\"><input id=\"term\" type=\"search\" placeholder=\"Name oder Wort der Beschreibung\">"
               " <button type=\"submit\">Suchen</button></form>\n<p id=\"status\"></p>\n<div id=\"results\"></div>\n";
    }

    std::string firstPage() const {
        std::string page = pageHead("CD-Archiv") + "<body>\n<h1>CD-Archiv</h1>\n" + searchForm();
        page += "<table id=\"discs\">\n<tr><th>Kiste</th><th>Archiv</th><th>Dateien</th><th>Größe</th></tr>\n";
        for (std::size_t d = 0; d < discs_.size(); ++d) {
            const DiscSummary& disc = discs_[d];
            page += "<tr><td>" + html(disc.box) + "</td><td><a href=\"d" + std::to_string(d) + ".html\">" + html(disc.name) +
                    "</a></td><td class=\"size\">" + germanNumber(disc.files) + "</td><td class=\"size\">" +
                    germanNumber(disc.bytes) + "</td></tr>\n";
        }
        return page + "</table>\n<script>CDX.start();</script>\n</body>\n</html>\n";
    }

    std::string discPage(std::size_t d) const {
        return pageHead(discs_[d].label) + "<body data-disc=\"" + std::to_string(d) + "\">\n<p><a href=\"index.html\">Alle Archive</a></p>\n<h1>" +
               html(discs_[d].label) + "</h1>\n" + searchForm() + "<div id=\"folder\"></div>\n<script>CDX.start();</script>\n</body>\n</html>\n";
    }

    const fs::path dir_;
    const std::vector<ArchiveText>& archives_;
    std::vector<DiscSummary> discs_;
    dos::SortedLines index_;
    std::set<std::string> words_;
    std::string chunk_;
    std::size_t chunkRows_ = 0, disc_ = 0, inDisc_ = 0;
};

}  // namespace

void writeHtmlSite(const fs::path& dir, const std::vector<ArchiveText>& archives) { SiteWriter(dir, archives).write(); }

}  // namespace cli
