#include <memory>
#include <string>

#include "copy/block_copy.h"
#include "copy/copy.h"
#include "copy/copy_window.h"
#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/path.h"
#include "frame/message_area.h"
#include "frame/program_state.h"

using frame::Programm;

namespace copy {

using dos::cp437;

namespace {

// "E:\GAMES\DOOM.ZIP 8192 Bytes..." while copying, "... 10000 Bytes" at the end. The final
// text is as long as a progress text, so it covers the dots of the one before it. A text
// wider than the cleared progress line loses the start of its path, never its count.
std::string progressText(const std::string& source, std::uint64_t bytes, bool final) {
    std::string text = source + ' ' + std::to_string(bytes) + (final ? " Bytes   " : " Bytes...");
    if (text.size() > kProgressWidth) text = "..." + text.substr(text.size() - (kProgressWidth - 3));
    return text;
}

void failureMessage(Programm& p, CopyOutcome outcome) {
    p.tk.pc().sound(3000, 7);
    if (outcome == CopyOutcome::SourceFailed)
        notice(p, cp437("Liegt die richtige CD im Laufwerk?"), cp437("Kopierpfad stimmt nämlich nicht!"));
    else
        notice(p, cp437("Hoppla, was ist denn da passiert?"), cp437("Disk voll? Schreibfehler? ETC.?"));
}

// A target path must end in a file name: never in a separator, "." or "..".
bool namesAFile(const std::string& path) {
    const std::string_view name = dos::fileNameOf(path);
    return !name.empty() && name != "." && name != "..";
}

CopyOutcome copyOpened(Programm& p, const std::string& SOURCE, const std::string& TARGET) {
    if (!namesAFile(TARGET)) return CopyOutcome::SourceFailed;
    std::unique_ptr<dos::Reader> source;
    std::unique_ptr<dos::Writer> target;
    try {
        source = p.dos.openRead(SOURCE);
        target = p.dos.create(TARGET);
    } catch (const dos::Error&) {
        return CopyOutcome::SourceFailed;
    }
    auto show = [&p, &SOURCE](std::uint64_t bytes, bool final) {
        p.tk.PRINTF(kProgressRow, kTextCol, progressText(SOURCE, bytes, final), kCopyTextAttr);
        p.tk.pc().presentIfDue();
    };
    // Both files close on the way out; a target never committed takes its temporary file along.
    return copyInBlocks(*source, *target, show);
}

}  // namespace

bool COPYFILE(Programm& p, const std::string& SOURCE, const std::string& TARGET) {
    CopyOutcome outcome = copyOpened(p, SOURCE, TARGET);
    if (outcome == CopyOutcome::Copied) return true;
    failureMessage(p, outcome);
    return false;
}

}  // namespace copy
