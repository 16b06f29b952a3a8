#pragma once
// The help file: topics with titles, text lines and cross-references. The file is UTF-8;
// its format is described at the top of help/rt.pth. Internal to toolkit/.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/toolkit.h"

namespace toolkit {

struct HelpLink {
    int line = 0;        // index of the line in its topic
    int col = 0;         // first character of the shown text in that line, 0-based
    int len = 0;         // characters shown
    std::string target;  // title of the topic it leads to (code page 437)
};

struct HelpTopic {
    std::string title;               // code page 437
    std::vector<std::string> lines;  // code page 437, tabs expanded, markup removed
    std::vector<HelpLink> links;     // in reading order
};

struct HelpFile {
    std::vector<HelpTopic> topics;
    // The topic of that title (case-blind), or -1.
    int find(std::string_view title) const;
};

// Lines (code page 437) to topics. Text before the first topic is ignored; a reference
// without a closing "]]" is plain text.
HelpFile parseHelp(const std::vector<std::string>& lines, int tabSize);

// "{NAME}" of each field replaced by its value (code page 437).
std::string fillFields(std::string_view line, const HelpFields& fields);

// Reads the help file (its name matched case-blind in its directory), its fields filled in;
// nothing when it is missing, unreadable or has no topic.
std::optional<HelpFile> loadHelp(const std::filesystem::path& file, int tabSize, const HelpFields& fields = {});

}  // namespace toolkit
