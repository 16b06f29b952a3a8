// Placeholder definitions until the key tables are written.
#include "pc/input.h"
namespace pc {
std::uint16_t altKey(char) { return 0; }
std::uint16_t charKey(std::uint8_t ch) { return ch; }
}  // namespace pc
