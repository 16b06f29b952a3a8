#include "cli/archive_names.h"

#include <string>
#include <system_error>

#include "cli/cli.h"
#include "cli/hit_writer.h"
#include "cli/messages.h"
#include "cli/printable.h"
#include "dos/cp437.h"
#include "dos/directory_names.h"
#include "frame/program_files.h"

namespace cli {

int listArchiveNames(const Store& store) {
    std::string out;
    for (const Box& box : store.boxes()) {
        std::error_code error;
        if (!std::filesystem::exists(box.dir, error)) continue;  // nothing archived yet
        const dos::DirectoryNames names(box.dir);
        for (int slot = 1; slot <= frame::files::kSlots; ++slot) {
            const std::string name = dos::trimRight(frame::files::readSlotName(names, slot));
            if (name.empty()) continue;
            std::string printable;
            appendPrintable(printable, name);
            out += archiveLabel(box, printable) + "\n";
        }
    }
    if (!printOut(out)) throw OutputError("Fehler beim Schreiben der Ausgabe.");
    return out.empty() ? kNothingFound : kFound;
}

}  // namespace cli
