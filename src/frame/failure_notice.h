#pragma once
// The program-wide answer to a failing file operation that no dialogue tests for itself:
// every window above the frame window is closed, a notice names what failed, the file and
// the reason, and the program goes on where it was (usually the key loop).

#include <functional>
#include <string>

#include "dos/errors.h"

namespace frame {

struct Programm;

// The two notice lines for a failure, e.g. "Fehler beim Schreiben: PEGASUS.spe" and
// "Zugriff verweigert" (code page 437; a long name is shortened at its front).
std::string failureLine1(const dos::Error& error);
std::string failureLine2(const dos::Error& error);

// Closes every window above the frame window and shows the failure in a notice titled
// " Fehler "; the title setting keeps the value it had before.
void showFailure(Programm& p, const dos::Error& error);

// Runs `work`; a dos::Error escaping it is shown with showFailure. True when `work` ran
// through.
bool runGuarded(Programm& p, const std::function<void()>& work);

}  // namespace frame
