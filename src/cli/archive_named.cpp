#include "cli/archive_named.h"

#include "cli/messages.h"
#include "dos/cp437.h"
#include "frame/program_files.h"

namespace cli {

namespace {

bool holdsArchive(const Box& box, const std::string& name) {
    for (int slot = 1; slot <= frame::files::kSlots; ++slot)
        if (dos::upcase(dos::trimRight(frame::files::readSlotName(box.dir, slot))) == name) return true;
    return false;
}

}  // namespace

NamedArchive archiveNamed(const Store& store, const std::string& utf8) {
    const std::size_t slash = utf8.find('/');
    if (slash != std::string::npos && !store.isShelf())
        throw WrongCall("BOX/NAME gibt es nur auf einem Regal (--shelf): " + inQuotes(utf8) + ".");
    const std::string name = dos::upcase(dos::utf8ToCp437(slash == std::string::npos ? utf8 : utf8.substr(slash + 1)));
    std::vector<Box> boxes;
    if (slash == std::string::npos) {
        boxes = store.boxes();
    } else if (const auto box = store.box(utf8.substr(0, slash))) {
        boxes.push_back(*box);
    }
    std::vector<NamedArchive> found;
    for (const Box& box : boxes)
        if (!name.empty() && holdsArchive(box, name)) found.push_back({box, name});
    if (found.empty()) throw WrongCall("kein Archiv " + inQuotes(utf8) + ".");
    if (found.size() > 1) throw WrongCall("das Archiv " + inQuotes(utf8) + " gibt es in mehreren Kisten; bitte als BOX/NAME.");
    return found.front();
}

}  // namespace cli
