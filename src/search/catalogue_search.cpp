#include "search/catalogue_search.h"

#include <algorithm>
#include <exception>

#include "scan/code_page_letters.h"
#include "scan/case_blind_finder.h"
#include "scan/parallel_scan.h"
#include "frame/program_state.h"
#include "search/viewer.h"

using frame::Programm;

namespace search {

namespace {

// The first `count` lines of `lines`, each ending in LF.
std::string_view firstLines(std::string_view lines, std::uint64_t count) {
    std::size_t end = 0;
    for (; count > 0 && end < lines.size(); --count) {
        const std::size_t lineEnd = lines.find('\n', end);
        end = lineEnd == std::string_view::npos ? lines.size() : lineEnd + 1;
    }
    return lines.substr(0, end);
}

// Hands the hits of each catalogue, in order, to its result while the run's hits are no
// more than the viewer takes; counts and shows every hit.
class HitsToResults final : public scan::OrderedHits {
public:
    HitsToResults(CatalogueResults& results, std::uint64_t& hits, SearchWindow& window)
        : results_(results), hits_(hits), window_(window) {}

    void started(std::size_t index) override { result_ = &results_.open(index); }
    void block(std::size_t, const scan::HitBlock& block) override {
        const std::uint64_t before = hits_;
        hits_ += block.lines;
        window_.showCount(hits_);
        if (before < kMostResultLines) result_->lines(firstLines(block.bytes, kMostResultLines - before));
    }
    void ended(std::size_t index, std::exception_ptr error) override {
        if (error) std::rethrow_exception(error);
        results_.close(index);
    }

private:
    CatalogueResults& results_;
    std::uint64_t& hits_;
    SearchWindow& window_;
    ResultFile* result_ = nullptr;
};

}  // namespace

void searchCatalogues(Programm& p, const std::vector<std::string>& catalogueNames, const std::string& term,
                      CatalogueResults& results, std::uint64_t& hits, SearchWindow& window) {
    std::vector<scan::ScannedFile> files;
    for (const std::string& name : catalogueNames) files.push_back({p.datei(name), name});
    searchCatalogueFiles(p, files, term, results, hits, window);
}

void searchCatalogueFiles(Programm& p, const std::vector<scan::ScannedFile>& files, const std::string& term,
                          CatalogueResults& results, std::uint64_t& hits, SearchWindow& window) {
    HitsToResults toResults(results, hits, window);
    scan::ParallelScanOptions options;
    options.hold = kResultLineWidth;
    options.formattedLines = kMostResultLines;  // no catalogue's later lines can be written
    scan::scanFilesInOrder(files, scan::CaseBlindFinder(term, scan::caseFold(p.codePage)), [](std::size_t, const scan::FoundLine& line, std::string& out) {
        out.append(line.start);
        out.append("\r\n");
    }, toResults, options);
}

}  // namespace search
