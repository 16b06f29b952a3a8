#pragma once
// The search window both searches open: the request, the term field, the running hit count.

#include <cstdint>
#include <string>

#include "toolkit/toolkit.h"

namespace frame {
struct Programm;
}  // namespace frame

namespace search {

class SearchWindow {
public:
    explicit SearchWindow(frame::Programm& p);  // opens the window with its two texts

    // Edits `field` in the term field; returns the term: the field's text with every blank
    // removed (empty means cancel).
    std::string askTerm(std::string& field);
    // " 12 mal vorhanden" under the field: written to the screen in memory, which reaches
    // the terminal at most every 40 ms.
    void showCount(std::uint64_t hits);
    void close() { window_.close(); }

private:
    frame::Programm& p_;
    toolkit::Window window_;
};

}  // namespace search
