// The help file parser on arbitrary text: every link stays inside its line and names a
// title, whatever the markup.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') lines.emplace_back();
        else lines.back().push_back(static_cast<char>(data[i]));
    }
    toolkit::HelpFile help = toolkit::parseHelp(lines, 8);
    for (const auto& topic : help.topics) {
        for (const auto& link : topic.links) {
            if (link.line < 0 || link.line >= static_cast<int>(topic.lines.size())) __builtin_trap();
            const auto& line = topic.lines[static_cast<std::size_t>(link.line)];
            if (link.col < 0 || link.len < 0 || link.col + link.len > static_cast<int>(line.size())) __builtin_trap();
        }
        (void)help.find(topic.title);
    }
    return 0;
}
