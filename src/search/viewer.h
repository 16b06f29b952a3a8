#pragma once
// The result viewer: shows finde.dat or finde.ein in a scrollable window that F5 zooms to
// the full screen; ESC leaves it, restores row 25 and deletes both result files.

#include <cstddef>
#include <string_view>

namespace frame {
struct Programm;
}  // namespace frame

namespace search {

// The most lines of a result file the viewer shows; a longer one it refuses ("Zu viele
// Fundstellen!").
inline constexpr std::size_t kMostResultLines = 450;

// Shows one result file of the program directory; without it, clears the message area.
void showResult(frame::Programm& p, std::string_view fileName);

}  // namespace search
