#include "cli/search_command.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "cli/archive_texts.h"
#include "cli/catalogue_entries.h"
#include "cli/entry_fields.h"
#include "cli/cli.h"
#include "cli/hit_writer.h"
#include "cli/messages.h"
#include "cli/printable.h"
#include "scan/code_page_letters.h"
#include "dos/cp437.h"
#include "dos/errors.h"
#include "scan/case_blind_finder.h"
#include "scan/line_scan.h"
#include "scan/parallel_scan.h"
#include "frame/archive_entries.h"

namespace cli {

namespace {

// The term as typed (UTF-8). The term of --search loses its blanks as F5's does; one that
// no line can hold is a wrong call rather than a quiet "nothing".
std::string typedTerm(const Call& call) {
    std::string term = call.operands.front();
    if (term.find_first_of("\r\n\x1A") != std::string::npos)
        throw WrongCall("der Suchtext hat ein Zeilenende; keine Zeile kann ihn enthalten.");
    if (call.action == Action::Search) term = dos::removeBlanks(term);
    if (term.empty()) throw WrongCall("der Suchtext ist leer.");
    return term;
}

// The term in each code page of the archives' lines: nothing where it has a character that
// code page lacks, so no line there can hold it. When no code page has it all, the call is
// wrong.
class TermsByCodePage {
public:
    TermsByCodePage(const std::string& typed, const std::vector<ArchiveText>& texts) {
        std::vector<pc::CodePage> used;
        for (const ArchiveText& text : texts) used.push_back(text.codePage);
        if (used.empty()) used.push_back(pc::CodePage::Cp437);
        const bool all437 = std::all_of(used.begin(), used.end(), [](pc::CodePage each) { return each == pc::CodePage::Cp437; });
        bool anyHolds = false;
        for (pc::CodePage codePage : used) {
            auto& term = terms_[static_cast<std::size_t>(codePage)];
            if (term || pc::hasUnmappable(typed, codePage)) continue;
            term.emplace(pc::fromUtf8(typed, codePage), scan::caseFold(codePage));
            anyHolds = true;
        }
        if (!anyHolds)
            throw WrongCall("der Suchtext " + inQuotes(typed) + " hat Zeichen, die es in Codepage " +
                            (all437 ? "437" : "keiner der Archive") + " nicht gibt.");
    }

    const scan::CaseBlindFinder* in(pc::CodePage codePage) const {
        const auto& term = terms_[static_cast<std::size_t>(codePage)];
        return term ? &*term : nullptr;
    }

private:
    std::array<std::optional<scan::CaseBlindFinder>, pc::kCodePages.size()> terms_;
};

// The answer lines of the files' hits, in box and slot order, and a word on each file that
// could not be read or had lines cut.
class AnswerLines final : public scan::OrderedHits {
public:
    AnswerLines(const std::vector<ArchiveText>& texts, HitWriter& out) : texts_(texts), out_(out) {}

    void block(std::size_t, const scan::HitBlock& block) override {
        out_.lines(block.bytes, block.lines);
        cutLines_ += block.cutLines;
    }
    void ended(std::size_t index, std::exception_ptr error) override {
        if (error) {
            try {
                std::rethrow_exception(error);
            } catch (const dos::Error& e) {
                say(describe(e));
                allRead_ = false;
            }
        }
        if (cutLines_ > 0) {
            std::string shownName;
            appendPrintable(shownName, archiveLabel(texts_[index].box, texts_[index].fileName));
            say(shownName + ": " + std::to_string(cutLines_) +
                " Zeile(n) länger als " + std::to_string(scan::kLineHold / 1024) + " KiB, nur ihr Anfang ausgegeben.");
        }
        cutLines_ = 0;
    }
    bool allRead() const { return allRead_; }

private:
    const std::vector<ArchiveText>& texts_;
    HitWriter& out_;
    std::uint64_t cutLines_ = 0;
    bool allRead_ = true;
};

// The entries of the found catalogue lines. A line's entry depends on the lines before it,
// so a scan that names entries runs on one thread, which meets the lines in file order;
// one catalogue is followed at a time.
class EntryNames {
public:
    explicit EntryNames(const std::vector<ArchiveText>& texts) : texts_(texts) {}

    std::string of(std::size_t index, const scan::FoundLine& line) {
        if (!catalogue_ || index != index_) {
            catalogue_.emplace(texts_[index].file, texts_[index].fileName);
            index_ = index;
        }
        return catalogue_->entryOf(line);
    }

private:
    const std::vector<ArchiveText>& texts_;
    std::optional<CatalogueEntries> catalogue_;
    std::size_t index_ = 0;
};

// The size and date of the found listing lines, as JSON fields. The entry record is
// followed beside the listing, as EntryNames follows a catalogue, one archive at a time.
class ListedDetails {
public:
    explicit ListedDetails(const std::vector<ArchiveText>& texts) : texts_(texts) {}

    std::string of(std::size_t index, const scan::FoundLine& line) {
        if (!entries_ || index != index_) {
            entries_.emplace(texts_[index].box.dir, texts_[index].archiveName);
            index_ = index;
        }
        std::string fields;
        if (!entries_->hasDetails()) return fields;
        while (entries_->next(entry_))
            if (entry_.path == line.start) break;
        if (entry_.path != line.start || !entry_.details) return fields;
        const bool file = entry_.details->kind == frame::EntryKind::File;
        appendJsonSizeAndDate(fields, file ? std::optional<std::uint64_t>(entry_.details->size) : std::nullopt, entry_.details->date);
        return fields;
    }

private:
    const std::vector<ArchiveText>& texts_;
    std::optional<frame::ArchiveEntries> entries_;
    frame::ListedEntry entry_;
    std::size_t index_ = 0;
};

// Scans every file, several at once; one that cannot be read is reported and the others
// are still searched. True when all could be read.
bool searchTexts(const std::vector<ArchiveText>& texts, const scan::CaseBlindFinder& term, HitForm form, bool entries,
                 bool details, HitWriter& out) {
    std::vector<scan::ScannedFile> files;
    for (const ArchiveText& text : texts) files.push_back({text.file, text.fileName});
    std::vector<ArchiveHits> archives;
    for (const ArchiveText& text : texts) archives.emplace_back(form, text.box, text.archiveName, text.codePage);
    AnswerLines answer(texts, out);
    EntryNames entryNames(texts);
    ListedDetails listedDetails(texts);
    scan::ParallelScanOptions options;
    if (entries || details) options.threads = 1;
    scan::scanFilesInOrder(
        files, term,
        [&](std::size_t index, const scan::FoundLine& line, std::string& lines) {
            std::optional<std::string> entry;
            if (entries) entry = entryNames.of(index, line);
            const std::string fields = details ? listedDetails.of(index, line) : std::string();
            archives[index].append(lines, line.start, entry ? std::optional<std::string_view>(*entry) : std::nullopt, fields);
        },
        answer, options);
    return answer.allRead();
}

// Each run of archives whose lines share a code page is scanned with the term in it, the
// runs one after another, so the answer keeps box and slot order.
bool searchRuns(const std::vector<ArchiveText>& texts, const TermsByCodePage& terms, HitForm form, bool entries, bool details,
                HitWriter& out) {
    bool allRead = true;
    for (auto run = texts.begin(); run != texts.end();) {
        const auto runEnd = std::find_if(run, texts.end(), [&](const ArchiveText& text) { return text.codePage != run->codePage; });
        if (const scan::CaseBlindFinder* term = terms.in(run->codePage))
            allRead = searchTexts(std::vector<ArchiveText>(run, runEnd), *term, form, entries, details, out) && allRead;
        run = runEnd;
    }
    out.flush();
    return allRead;
}

}  // namespace

int search(const Call& call, const Store& store) {
    const std::string typed = typedTerm(call);
    const std::vector<Box> boxes = store.boxes();
    const bool catalogueSearch = call.action == Action::Search;
    const std::vector<ArchiveText> texts = catalogueSearch ? catalogues(boxes) : listings(boxes);
    const TermsByCodePage terms(typed, texts);
    HitWriter out(STDOUT_FILENO);
    const bool allRead = searchRuns(texts, terms, call.json ? HitForm::Json : HitForm::Tab, call.json && catalogueSearch,
                                    call.json && !catalogueSearch, out);
    if (!allRead) return kFailed;
    return out.wroteAny() ? kFound : kNothingFound;
}

}  // namespace cli
