#pragma once
// Feedback shared by every dialogue: the message area (rows 17 to 24), the notice box,
// the attention sweep and the beep.

#include <string_view>

#include "toolkit/toolkit.h"

namespace frame {

struct Programm;

// The dialogue window over the message area: rows 17 to 24, columns 4 to 77, white on
// magenta, single frame, no shadow. Closed when the returned guard goes.
toolkit::Window dialogueWindow(Programm& p);

// Blanks columns 2 to 77 of rows 17 to 24 in 0x77; whatever is printed there next gives its
// own colour.
void LOESCHEN(Programm& p);
// Twenty tones from 10000 Hz down to 500 Hz in steps of 500 Hz, 0.1 clock tick each.
void TOENE(Programm& p);
// 800 Hz for 4.5 clock ticks; the program goes on after 8 clock ticks.
void BEEP(Programm& p);
// A notice box with the title in DIAERRTITLE.
void notice(Programm& p, std::string_view line1, std::string_view line2);
// Sets DIAERRTITLE, then shows the notice.
void notice(Programm& p, std::string_view title, std::string_view line1, std::string_view line2);
// A notice under a title of its own; afterwards DIAERRTITLE is what it was before, so the
// notices that follow show the title they would have shown without this one.
void titledNotice(Programm& p, std::string_view title, std::string_view line1, std::string_view line2);

// Clears the message area when a failure leaves the scope it guards, so that buttons or
// lists a dialogue printed there do not outlive it under the failure's notice.
class MessageAreaClearedOnFailure {
public:
    explicit MessageAreaClearedOnFailure(Programm& p);
    ~MessageAreaClearedOnFailure();
    MessageAreaClearedOnFailure(const MessageAreaClearedOnFailure&) = delete;
    MessageAreaClearedOnFailure& operator=(const MessageAreaClearedOnFailure&) = delete;

private:
    Programm& p_;
    int failures_;
};

}  // namespace frame
