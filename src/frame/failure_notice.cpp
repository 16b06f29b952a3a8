#include "frame/failure_notice.h"

#include <utility>

#include "dos/cp437.h"
#include "frame/message_area.h"
#include "frame/program_state.h"

namespace frame {

namespace {

// A notice line longer than this would not fit the centred box on the 80-column screen.
constexpr std::size_t kMaxLine = 70;

// A file name keeps its end, which tells the most.
std::string shortenAtFront(const std::string& text, std::size_t width) {
    if (text.size() <= width) return text;
    if (width <= 3) return text.substr(text.size() - width);
    return "..." + text.substr(text.size() - (width - 3));
}

}  // namespace

std::string failureLine1(const dos::Error& error) {
    const std::string head = dos::cp437("Fehler beim ") + error.operation() + ": ";
    const std::size_t room = head.size() < kMaxLine ? kMaxLine - head.size() : 0;
    return head + shortenAtFront(error.name(), room);
}

std::string failureLine2(const dos::Error& error) { return error.reason().substr(0, kMaxLine); }

void showFailure(Programm& p, const dos::Error& error) {
    p.tk.closeWindowsAbove(1);
    std::string title = std::exchange(p.tk.settings.DIAERRTITLE, dos::cp437(" Fehler "));
    notice(p, failureLine1(error), failureLine2(error));
    p.tk.settings.DIAERRTITLE = std::move(title);
}

bool runGuarded(Programm& p, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const dos::Error& error) {
        showFailure(p, error);
        return false;
    }
}

}  // namespace frame
