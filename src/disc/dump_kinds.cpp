#include "disc/dump_kinds.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "disc/cue_sheet.h"
#include "disc/nero_footer.h"
#include "disc/optical_device.h"
#include "disc/raw_sectors.h"

namespace disc {

namespace {

constexpr DumpKind kKinds[] = {
    {true, "", false, [](const std::filesystem::path& device, const DumpFiles&) { return openOpticalDisc(device); }},
    {false, ".cue", true, openCueSheet},
    {false, ".nrg", false, openNeroImage},
    {false, "", false, openIsoImage},
};

bool hasExtension(const std::filesystem::path& path, std::string_view extension) {
    const std::string own = path.extension().string();
    return std::equal(own.begin(), own.end(), extension.begin(), extension.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

std::span<const DumpKind> dumpKinds() { return kKinds; }

const DumpKind* dumpKindOf(const std::filesystem::path& path, const struct stat& st) {
    if (!S_ISBLK(st.st_mode) && !S_ISREG(st.st_mode)) return nullptr;
    for (const auto& kind : kKinds)
        if (kind.device == S_ISBLK(st.st_mode) && (kind.extension.empty() || hasExtension(path, kind.extension))) return &kind;
    return nullptr;
}

const DumpKind* dumpKindOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return nullptr;
    return dumpKindOf(path, st);
}

}  // namespace disc
