#include "menu/shelf_boxes.h"

#include <string>
#include <vector>

#include "dos/cp437.h"
#include "dos/directory_lock.h"
#include "dos/errors.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"
#include "frame/shelf.h"
#include "pc/input.h"

using frame::Programm;
namespace shelf = frame::shelf;

namespace menu {

namespace {

constexpr int kBoxRow = 2;
constexpr int kBoxLastColumn = 79;

bool isFull(const std::filesystem::path& box) {
    for (int slot = 1; slot <= frame::files::kSlots; ++slot)
        if (!frame::files::slotTaken(box, slot)) return false;
    return true;
}

// The open box's place among the boxes; boxes.size() when it is none of them.
std::size_t placeOf(const std::vector<shelf::ShelfBox>& boxes, const std::filesystem::path& dir) {
    std::size_t place = 0;
    while (place < boxes.size() && boxes[place].dir != dir) ++place;
    return place;
}

std::optional<shelf::ShelfBox> neighbour(Programm& p, std::uint16_t key) {
    const std::vector<shelf::ShelfBox> boxes = shelf::boxesOf(p.shelf);
    const std::size_t place = placeOf(boxes, p.dir);
    if (place == boxes.size()) return std::nullopt;
    if (key == pc::key::PgUp) return place == 0 ? std::nullopt : std::optional(boxes[place - 1]);
    if (place + 1 < boxes.size()) return boxes[place + 1];
    if (!isFull(p.dir)) return std::nullopt;
    return shelf::makeNextBox(p.shelf);
}

// Another full-screen program on that box keeps this one where it is.
bool isFree(Programm& p, const shelf::ShelfBox& box) {
    try {
        const dos::DirectoryLock trial(box.dir, dos::LastLink::Refuse);
        return true;
    } catch (const dos::DirectoryBusy&) {
        frame::titledNotice(p, dos::cp437(" Regal "), dos::cp437("Kiste " + box.label + " ist in Gebrauch:"),
                            dos::cp437("dort läuft schon ein cdarchiv."));
        return false;
    }
}

}  // namespace

void drawOpenBox(Programm& p) {
    if (p.shelf.empty()) return;
    const std::vector<shelf::ShelfBox> boxes = shelf::boxesOf(p.shelf);
    std::string text = "Kiste " + p.dir.filename().string();
    if (placeOf(boxes, p.dir) < boxes.size()) text += " von " + std::to_string(boxes.size());
    p.tk.PRINTF(kBoxRow, kBoxLastColumn + 1 - static_cast<int>(text.size()), dos::cp437(text), 0x75);
}

std::optional<std::filesystem::path> boxForKey(Programm& p, std::uint16_t key) {
    if (p.shelf.empty() || (key != pc::key::PgDn && key != pc::key::PgUp)) return std::nullopt;
    const std::optional<shelf::ShelfBox> box = neighbour(p, key);
    if (!box || !isFree(p, *box)) return std::nullopt;
    return box->dir;
}

}  // namespace menu
