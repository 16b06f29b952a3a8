#include "cli/disc_name.h"

#include <system_error>

#include "archive/slots.h"
#include "dos/cp437.h"
#include "dos/name_chars.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

constexpr std::size_t kLongestName = 8;
constexpr int kHighestNumber = 999;

std::string admissible(const std::string& label) {
    std::string name;
    for (char ch : dos::upcase(label)) {
        if (name.size() == kLongestName) break;
        name += dos::isDosNameChar(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    const std::size_t end = name.find_last_not_of('_');
    name.erase(end == std::string::npos ? 0 : end + 1);
    return name.empty() ? "CD" : name;
}

}  // namespace

std::string discLabel(const dos::Drive& drive, const fs::path& disc) {
    std::string label = drive.volumeLabel();
    if (!label.empty()) return label;
    std::error_code error;
    const fs::path named = disc.filename().empty() ? disc.parent_path() : disc;
    const fs::path own = fs::is_directory(named, error) ? named.filename() : named.stem();
    return dos::utf8ToCp437(own.string());
}

std::optional<std::string> freeCdName(const fs::path& dir, const std::string& label) {
    const std::string name = admissible(label);
    if (!archive::nameInUse(dir, name)) return name;
    for (int number = 1; number <= kHighestNumber; ++number) {
        const std::string digits = std::to_string(number);
        const std::string numbered = name.substr(0, kLongestName - digits.size()) + digits;
        if (!archive::nameInUse(dir, numbered)) return numbered;
    }
    return std::nullopt;
}

}  // namespace cli
