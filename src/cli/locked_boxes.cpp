#include "cli/locked_boxes.h"

#include <system_error>

#include "archive/archive_register.h"
#include "cli/messages.h"
#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/io.h"

namespace fs = std::filesystem;

namespace cli {

bool LockedBoxes::lock(const Box& box) {
    if (locks_.count(box.dir)) return true;
    std::error_code error;
    fs::create_directories(box.dir, error);
    if (error) throw Refused("das Programmverzeichnis " + box.dir.string() + " lässt sich nicht anlegen: " +
                                   dos::cp437ToUtf8(dos::reasonFor(error.value())) + ".");
    try {
        const dos::LastLink link = box.label.empty() ? dos::LastLink::Follow : dos::LastLink::Refuse;
        locks_.emplace(box.dir, std::make_unique<dos::DirectoryLock>(box.dir, link));
    } catch (const dos::Error& e) {
        throw Refused(describe(e));
    } catch (const dos::DirectoryBusy& e) {
        if (box.label.empty()) throw Refused(e.what());
        return false;
    }
    dos::removeStaleTemporaries(box.dir);
    archive::finishInterruptedArchiving(box.dir);
    return true;
}

}  // namespace cli
