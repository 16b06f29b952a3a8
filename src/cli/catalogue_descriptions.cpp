#include "cli/catalogue_descriptions.h"

#include "cli/catalogue_entries.h"
#include "dos/cp437.h"
#include "dos/io.h"
#include "dos/text_file.h"
#include "frame/program_files.h"

namespace cli {

namespace {

constexpr std::size_t kMostHeld = 4 << 20;  // bytes of names and descriptions

// The text after the entry's name (and its quotes), without the blanks before it.
std::string_view descriptionAfter(std::string_view line, std::string_view name) {
    std::size_t at = name.size() + (line.starts_with('"') ? 2 : 0);
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    return at < line.size() ? line.substr(at) : std::string_view();
}

}  // namespace

CatalogueDescriptions::CatalogueDescriptions(const std::filesystem::path& dir, std::string_view name) {
    const std::string catalogue = frame::files::catalogue(dos::trimRight(name));
    if (!frame::files::exists(dir, catalogue)) return;
    const auto reader = dos::openHostFileNoLink(frame::files::path(dir, catalogue), catalogue);
    dos::LineReader lines(*reader);
    std::size_t held = 0;
    for (std::string line; lines.next(line);) {
        const std::string entry = entryNamed(line);
        if (entry.empty()) continue;
        const std::string_view description = descriptionAfter(line, entry);
        if (held + entry.size() + description.size() > kMostHeld) {
            leftOut_ = true;
            break;
        }
        if (byName_.try_emplace(dos::upcase(entry), description).second) held += entry.size() + description.size() + 64;
    }
}

std::string_view CatalogueDescriptions::of(std::string_view fileName) const {
    const auto found = byName_.find(dos::upcase(fileName));
    return found == byName_.end() ? std::string_view() : std::string_view(found->second);
}

}  // namespace cli
