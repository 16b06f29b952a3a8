/*
 * Loads a help file into topics whose lines are plain text and whose links are kept apart as
 * positions in those lines. Each line is converted to code page 437, has its fields filled in and
 * is only then parsed, so columns and lengths count one byte per character. Links hold a title,
 * not an index; it is looked up when the link is followed.
 */
#include "toolkit/help_file.h"

#include <memory>

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/find.h"
#include "dos/io.h"
#include "dos/text_file.h"
#include "toolkit/text.h"

namespace toolkit {

namespace {

constexpr std::string_view kTopicMark = "@@";
constexpr std::string_view kLinkOpen = "[[", kLinkClose = "]]";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // Blank text has no first character to cut from, so it ends here as an empty view.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// One text line: "[[Title]]" and "[[shown text|Title]]" become links.
void addLine(HelpTopic& topic, std::string_view raw, int tabSize) {
    const int lineIndex = static_cast<int>(topic.lines.size());
    std::string shown;
    std::size_t pos = 0;
    while (pos < raw.size()) {
        const auto open = raw.find(kLinkOpen, pos);
        // Without an opening mark, close becomes npos as well, so the one test below covers both a
        // missing "[[" and a missing "]]".
        const auto close = open == std::string_view::npos ? open : raw.find(kLinkClose, open + kLinkOpen.size());
        if (close == std::string_view::npos) {
            appendTabExpanded(shown, raw.substr(pos), tabSize);
            break;
        }
        appendTabExpanded(shown, raw.substr(pos, open - pos), tabSize);
        const std::string_view inside = raw.substr(open + kLinkOpen.size(), close - open - kLinkOpen.size());
        const auto bar = inside.find('|');
        const std::string_view text = bar == std::string_view::npos ? inside : inside.substr(0, bar);
        const std::string_view target = bar == std::string_view::npos ? inside : inside.substr(bar + 1);
        // Stored before the shown text is appended, because the current length of shown is the
        // link's column. "See [[keys|Keyboard]]" gives column 4, length 4 and target "Keyboard".
        topic.links.push_back(HelpLink{lineIndex, static_cast<int>(shown.size()), static_cast<int>(text.size()), std::string(trimmed(target))});
        shown.append(text);
        pos = close + kLinkClose.size();
    }
    topic.lines.push_back(std::move(shown));
}

void dropTrailingEmptyLines(HelpTopic& topic) {
    while (!topic.lines.empty() && trimmed(topic.lines.back()).empty()) topic.lines.pop_back();
}

}  // namespace

int HelpFile::find(std::string_view title) const {
    // Titles were trimmed when parsed, so only the wanted one is trimmed here. Of two topics with
    // the same title, the first wins.
    const std::string wanted = dos::upcase(trimmed(title));
    for (std::size_t i = 0; i < topics.size(); ++i)
        if (dos::upcase(topics[i].title) == wanted) return static_cast<int>(i);
    return -1;
}

HelpFile parseHelp(const std::vector<std::string>& lines, int tabSize) {
    HelpFile help;
    for (const std::string& line : lines) {
        if (!line.empty() && line.front() == ';') continue;
        if (line.starts_with(kTopicMark)) {
            // A topic's end is known only when the next one starts; the last topic gets the same
            // treatment after the loop.
            if (!help.topics.empty()) dropTrailingEmptyLines(help.topics.back());
            help.topics.push_back(HelpTopic{std::string(trimmed(std::string_view(line).substr(kTopicMark.size()))), {}, {}});
            continue;
        }
        if (help.topics.empty()) continue;
        HelpTopic& topic = help.topics.back();
        if (topic.lines.empty() && trimmed(line).empty()) continue;  // blank lines under the title
        addLine(topic, line, tabSize);
    }
    if (!help.topics.empty()) dropTrailingEmptyLines(help.topics.back());
    return help;
}

std::string fillFields(std::string_view line, const HelpFields& fields) {
    std::string filled(line);
    for (const auto& [name, value] : fields) {
        const std::string mark = "{" + name + "}";
        // The search goes on behind the inserted value, so a value that contains its own mark
        // cannot make this loop endless.
        for (auto at = filled.find(mark); at != std::string::npos; at = filled.find(mark, at + value.size()))
            filled.replace(at, mark.size(), value);
    }
    return filled;
}

std::optional<HelpFile> loadHelp(const std::filesystem::path& file, int tabSize, const HelpFields& fields) {
    const std::string name = file.filename().string();
    std::vector<std::string> lines;
    try {
        const std::unique_ptr<dos::Reader> reader = dos::openHostFile(dos::entryPath(file.parent_path(), name), name);
        dos::LineReader lineReader(*reader);
        // Convert first, fill in second: the field values are already code page 437 and must not
        // be converted again.
        for (std::string line; lineReader.next(line);) lines.push_back(fillFields(dos::utf8ToCp437(line), fields));
    } catch (const dos::Error&) {
        // An error halfway through drops the lines read so far; a partly read help is not shown.
        return std::nullopt;
    }
    HelpFile help = parseHelp(lines, tabSize);
    // A help that is returned therefore has at least one topic, which lets the viewer fall back on
    // topic 0.
    if (help.topics.empty()) return std::nullopt;
    return help;
}

}  // namespace toolkit
