#include "cli/archive_texts.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <thread>

#include "dos/cp437.h"
#include "dos/directory_names.h"
#include "frame/program_files.h"
#include "search/searched_catalogues.h"

namespace cli {

namespace {

// A shelf holds dozens of boxes, and each box needs its directory and its eight name files
// read before its archives can be searched: the boxes are read side by side.
constexpr unsigned kMostReadingThreads = 8;

ArchiveText textOf(const Box& box, const dos::DirectoryNames& names, std::string archiveName, const std::string& fileName) {
    return {box, std::move(archiveName), frame::files::path(names, fileName), fileName};
}

using BoxTexts = std::function<std::vector<ArchiveText>(const Box& box, const dos::DirectoryNames& names)>;

// The texts of every box, in box order; what reading a box threw goes on to the caller,
// that of the first such box as one box after another would have it.
std::vector<ArchiveText> textsOf(const std::vector<Box>& boxes, const BoxTexts& ofBox) {
    std::vector<std::vector<ArchiveText>> perBox(boxes.size());
    std::vector<std::exception_ptr> errors(boxes.size());
    std::atomic<std::size_t> next{0};
    const auto readBoxes = [&] {
        for (std::size_t i; (i = next++) < boxes.size();) {
            try {
                perBox[i] = ofBox(boxes[i], dos::DirectoryNames(boxes[i].dir));
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    const std::size_t readers = std::min<std::size_t>({boxes.size(), std::thread::hardware_concurrency(), kMostReadingThreads});
    const std::size_t helpers = readers > 1 ? readers - 1 : 0;  // besides this thread
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(readBoxes);
        readBoxes();
    }
    std::vector<ArchiveText> found;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (errors[i]) std::rethrow_exception(errors[i]);
        std::move(perBox[i].begin(), perBox[i].end(), std::back_inserter(found));
    }
    return found;
}

}  // namespace

std::vector<ArchiveText> catalogues(const std::vector<Box>& boxes) {
    return textsOf(boxes, [](const Box& box, const dos::DirectoryNames& names) {
        std::vector<ArchiveText> found;
        for (const search::SearchedCatalogue& catalogue : search::searchedCatalogues(names))
            found.push_back(textOf(box, names, dos::trimRight(catalogue.slotName), catalogue.catalogueName));
        return found;
    });
}

std::vector<ArchiveText> listings(const std::vector<Box>& boxes) {
    return textsOf(boxes, [](const Box& box, const dos::DirectoryNames& names) {
        std::vector<ArchiveText> found;
        for (int slot = 1; slot <= frame::files::kSlots; ++slot) {
            if (!frame::files::nameFileExists(names, slot)) continue;
            // The listing is named after the CD without its trailing blanks (no extension).
            std::string name = dos::trimRight(frame::files::readSlotName(names, slot));
            if (!name.empty() && frame::files::exists(names, name)) found.push_back(textOf(box, names, name, name));
        }
        return found;
    });
}

}  // namespace cli
