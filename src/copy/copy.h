#pragma once
// Copying: F3 chooses the file type of the loaded archive, F2 copies files from the CD.

#include <string>

namespace frame {
struct Programm;
}  // namespace frame

namespace copy {

void DATEIFILTER(frame::Programm& p);  // F3
void KOPIERENUN(frame::Programm& p);   // F2

// Copies one file byte for byte from SOURCE (a DOS path on the CD) to TARGET, showing the
// progress at row 22, column 8. The target appears only once it is complete; an existing
// file of that name survives a failed copy. False after a failure, whose message has then
// been shown; the copy run ends there.
bool COPYFILE(frame::Programm& p, const std::string& SOURCE, const std::string& TARGET);

}  // namespace copy
