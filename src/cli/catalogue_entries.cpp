#include "cli/catalogue_entries.h"

namespace cli {

namespace {

bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }

}  // namespace

std::string entryNamed(std::string_view line) {
    if (line.empty() || isBlank(line[0])) return {};
    if (line[0] == '"') {
        const std::size_t close = line.find('"', 1);
        if (close != std::string_view::npos) return std::string(line.substr(1, close - 1));
    }
    std::size_t end = 0;
    while (end < line.size() && !isBlank(line[end])) ++end;
    return std::string(line.substr(0, end));
}

// The reader keeps as much of a line as the scan reports, so a found line and the line read
// here are equal, however long.
CatalogueEntries::CatalogueEntries(const std::filesystem::path& file, const std::string& name)
    : reader_(dos::openHostFileNoLink(file, name)), lines_(*reader_, scan::kLineHold) {}

std::string CatalogueEntries::entryOf(const scan::FoundLine& found) {
    while (lines_.next(line_)) {
        if (line_.empty() || !isBlank(line_[0])) entry_ = entryNamed(line_);
        if (line_ == found.start) return entry_;
    }
    return {};
}

}  // namespace cli
