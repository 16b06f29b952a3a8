/*
 * Opens and clears the screen area where dialogues appear, shows notice boxes and makes the
 * sounds, all through the toolkit in Programm. The notice functions share one title setting,
 * DIAERRTITLE, and differ in whether they leave it changed.
 */
#include "frame/message_area.h"

#include <exception>
#include <string>

#include "frame/program_state.h"

namespace frame {

toolkit::Window dialogueWindow(Programm& p) { return toolkit::Window(p.tk, 17, 4, 8, 74, 0x5F, 1, 0); }

void LOESCHEN(Programm& p) {
    const std::string blanks(76, ' ');
    for (int row = 17; row <= 24; ++row) p.tk.PRINTF(row, 2, blanks, 0x77);
}

void TOENE(Programm& p) {
    for (int frequency = 10000; frequency >= 500; frequency -= 500) p.tk.pc().sound(frequency, 0.1);
}

void BEEP(Programm& p) {
    const pc::Tone beep{800, 4.5 * pc::kTickMillis};
    p.tk.pc().alert({&beep, 1});
    // The tone takes 4.5 of the 8 ticks, so 3.5 are left to wait; sleep() counts in seconds.
    p.tk.pc().sleep((8.0 - 4.5) * pc::kTickMillis / 1000.0);
}

void notice(Programm& p, std::string_view line1, std::string_view line2) { p.tk.ERRCTRL(line1, line2); }

void notice(Programm& p, std::string_view title, std::string_view line1, std::string_view line2) {
    p.tk.settings.DIAERRTITLE = std::string(title);
    p.tk.ERRCTRL(line1, line2);
}

void titledNotice(Programm& p, std::string_view title, std::string_view line1, std::string_view line2) {
    struct TitleBack {
        std::string& setting;
        std::string previous;
        // Runs on an exception from ERRCTRL too, so the old title comes back either way.
        ~TitleBack() { setting = std::move(previous); }
    } back{p.tk.settings.DIAERRTITLE, p.tk.settings.DIAERRTITLE};
    back.setting = std::string(title);
    p.tk.ERRCTRL(line1, line2);
}

MessageAreaClearedOnFailure::MessageAreaClearedOnFailure(Programm& p) : p_(p), failures_(std::uncaught_exceptions()) {}

MessageAreaClearedOnFailure::~MessageAreaClearedOnFailure() {
    // Compared with the count at construction, not with zero: a guard built while one exception is
    // already unwinding clears only when the count reaches 2.
    if (std::uncaught_exceptions() > failures_) LOESCHEN(p_);
}

}  // namespace frame
