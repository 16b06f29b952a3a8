#pragma once
// The most heap memory a piece of work holds at once beyond what was held when it began,
// counted allocation by allocation through the address sanitizer's hooks. Nothing in a build
// without the sanitizer, where the count cannot be made.

#include <cstddef>
#include <functional>
#include <optional>

namespace rig {

std::optional<std::size_t> peakHeapGrowth(const std::function<void()>& work);

}  // namespace rig
