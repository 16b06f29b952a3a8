#include "cli/archive_texts.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <functional>
#include <thread>

#include "dos/cp437.h"
#include "dos/directory_names.h"
#include "dos/errors.h"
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

[[noreturn]] void failToRead(const Box& box, int error) {
    throw dos::Error(dos::op::read(), dos::utf8ToCp437("Programmverzeichnis " + box.dir.string()), dos::reasonFor(error), error);
}

// The texts of every box, in box order. A box that cannot be read fails the whole call, and
// before any error in reading a box's files, as when the boxes were looked at first and
// read after; of each kind the first box's in box order.
std::vector<ArchiveText> textsOf(const std::vector<Box>& boxes, const BoxTexts& ofBox) {
    std::vector<std::vector<ArchiveText>> perBox(boxes.size());
    std::vector<int> unreadable(boxes.size());
    std::vector<std::exception_ptr> errors(boxes.size());
    std::atomic<std::size_t> next{0};
    const auto readBoxes = [&] {
        for (std::size_t i; (i = next++) < boxes.size();) {
            const dos::DirectoryNames names(boxes[i].dir);
            // A box not made yet (nothing archived yet) has nothing to search.
            if (names.openError() == ENOENT) continue;
            unreadable[i] = names.openError();
            if (unreadable[i] != 0) continue;
            try {
                perBox[i] = ofBox(boxes[i], names);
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
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (unreadable[i] != 0) failToRead(boxes[i], unreadable[i]);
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
        for (const search::SearchedCatalogue& catalogue : search::searchedCatalogues(names)) {
            found.push_back(textOf(box, names, dos::trimRight(catalogue.slotName), catalogue.catalogueName));
            found.back().codePage = frame::files::readCodePage(names, catalogue.slotName);
        }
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
