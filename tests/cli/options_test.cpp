#include "cli/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A man page as a reader sees it: "\-" is a hyphen and the font changes are gone.
std::string manPageText(const fs::path& path) {
    std::string text = std::regex_replace(readWhole(path), std::regex(R"(\\-)"), "-");
    return std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
}

std::vector<std::string> everyName() {
    std::vector<std::string> names;
    for (const cli::CommandSpec& command : cli::commands()) {
        if (!command.name.empty()) names.emplace_back(command.name);
        if (!command.alias.empty()) names.emplace_back(command.alias);
    }
    for (const cli::OptionSpec& option : cli::options()) names.emplace_back(option.name);
    return names;
}

// The name stands on its own, not as the start of a longer one ("--dir" in "--dirs").
bool namesWord(const std::string& text, const std::string& name) {
    return std::regex_search(text, std::regex("(^|[^-a-z])" + name + "($|[^-a-z])"));
}

std::vector<fs::path> manPages() {
    std::vector<fs::path> pages;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(CDARCHIV_SOURCE_DIR) / "packaging"))
        if (entry.path().extension() == ".1") pages.push_back(entry.path());
    return pages;
}

TEST(Options, EveryManPageAndTheCompletionNameEveryCommandAndOption) {
    const std::vector<fs::path> pages = manPages();
    ASSERT_FALSE(pages.empty());
    const std::string completion = readWhole(fs::path(CDARCHIV_SOURCE_DIR) / "packaging" / "cdarchiv.bash-completion");
    for (const std::string& name : everyName()) {
        for (const fs::path& page : pages) EXPECT_TRUE(namesWord(manPageText(page), name)) << page << " lacks " << name;
        EXPECT_TRUE(namesWord(completion, name)) << "the completion lacks " << name;
    }
}

TEST(Options, TheUsageListsEveryCommandAndOptionWithItsHelpInItsColumn) {
    const std::string usage = cli::usageLists();
    for (const std::string& name : everyName()) EXPECT_TRUE(namesWord(usage, name)) << name;
    EXPECT_NE(usage.find("  cdarchiv --copy ARCHIV PFAD [ZIEL]    eine Datei von der CD eines Archivs kopieren\n"),
              std::string::npos);
    EXPECT_NE(usage.find("  --shelf REGAL    ein Regal: seine Kisten 01, 02, ... sind Programmverzeichnisse mit je\n"
                         "                   8 Archiven (wie CDARCHIV_SHELF); Archive heißen dann KISTE/NAME\n"),
              std::string::npos);
}

}  // namespace
