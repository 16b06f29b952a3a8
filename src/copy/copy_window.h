#pragma once
// The copy window of F2 (rows 18 to 23, columns 4 to 75) and the places the copy run and
// the file copy write into it.

#include <cstdint>
#include <cstddef>

namespace copy {

inline constexpr int kCopyWindowRow = 18, kCopyWindowCol = 4, kCopyWindowRows = 6, kCopyWindowCols = 72;
inline constexpr std::uint8_t kCopyWindowAttr = 0x5F;  // bright white on magenta
inline constexpr std::uint8_t kCopyTextAttr = 0x5E;    // yellow on magenta
inline constexpr std::uint8_t kCopyClearAttr = 0x55;   // magenta on magenta: erased

inline constexpr int kTextCol = 8;  // "<ESC> ABBRUCH", "Lese..." and the progress line
inline constexpr int kPromptRow = 20;
inline constexpr int kNameCol = 46, kNameWidth = 8;
inline constexpr int kSuffixCol = kNameCol + kNameWidth;
inline constexpr int kReadingRow = 21;
inline constexpr int kProgressRow = 22;
inline constexpr std::size_t kProgressWidth = 64;  // the width the copy run clears
inline constexpr int kCopiedCol = 60;

}  // namespace copy
