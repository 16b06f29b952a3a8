#include "dos/drives.h"

#include <sys/stat.h>

#include <cctype>

#include "disc/dump_kinds.h"
#include "disc/optical_device.h"
#include "dos/errors.h"
#include "dos/host_drive.h"
#include "dos/image_drive.h"
#include "dos/io.h"
#include "dos/name_chars.h"
#include "dos/text_file.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

constexpr std::string_view kAuto = "auto";

char upperLetter(char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); }

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool isAuto(std::string_view target) {
    if (target.size() != kAuto.size()) return false;
    for (std::size_t i = 0; i < target.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(target[i])) != kAuto[i]) return false;
    return true;
}

std::string defaultTable(const fs::path& home) {
    return "; Laufwerke von cdarchiv: jede Zeile ordnet einem DOS-Laufwerk ein Verzeichnis zu.\n"
           "; Buchstabe, Doppelpunkt, ein Leerzeichen, dann ein absoluter Pfad oder \"auto\"\n"
           "; (\"auto\" ist die eingelegte CD: das erste iso9660- oder udf-Dateisystem).\n"
           "C: " + home.string() + "\n"
           "E: auto\n";
}

std::string readWhole(const fs::path& file, const std::string& name) {
    auto reader = openHostFile(file, name);
    std::string text;
    char chunk[4096];
    while (std::size_t got = reader->read(chunk, sizeof chunk)) text.append(chunk, got);
    return text;
}

// Mount table fields escape blanks, tabs, newlines and backslashes as \ooo.
std::string unescapeMountField(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const auto octal = [](char c) { return c >= '0' && c <= '7'; };
            if (octal(field[i + 1]) && octal(field[i + 2]) && octal(field[i + 3])) {
                out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// The kernel's mounts table is no DOS text: its lines end in LF alone, and a CR is part of
// a mount point's name.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t pos = 0; pos < text.size();) {
        auto end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        out.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const auto start = line.find_first_not_of(" \t", pos);
        if (start == std::string_view::npos) break;
        auto end = line.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = line.size();
        out.push_back(line.substr(start, end - start));
        pos = end;
    }
    return out;
}

// With no optical file system mounted, "auto" is the first optical drive itself. The one
// found before is taken while it is there: looking for drives costs a good many system calls.
std::optional<fs::path> unmountedDisc(std::optional<fs::path>& foundBefore) {
    struct stat st;
    if (!foundBefore || ::stat(foundBefore->c_str(), &st) != 0 || !S_ISBLK(st.st_mode))
        foundBefore = disc::firstOpticalDrive();
    return foundBefore;
}

}  // namespace

DriveTable DriveTable::parse(std::string_view text) {
    MemoryReader reader{std::string(text)};
    return read(reader);
}

DriveTable DriveTable::read(Reader& reader) {
    DriveTable table;
    LineReader lines(reader);
    for (std::string text; lines.next(text);) {
        const std::string_view line = trim(text);
        if (line.size() < 3 || !leadingDrive(line)) continue;
        const std::string_view target = trim(line.substr(2));
        if (isAuto(target))
            table.map(line[0], std::string(kAuto));
        else if (!target.empty() && target[0] == '/')
            table.map(line[0], std::string(target));
    }
    return table;
}

DriveTable DriveTable::load(const fs::path& file, const fs::path& home) {
    const std::string name = file.filename().string();
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0) {
        const std::string text = defaultTable(home);
        auto writer = createHostFile(file, name);
        writer->write(text.data(), text.size());
        writer->commit();
    }
    return read(*openHostFileNoLink(file, name));
}

void DriveTable::map(char letter, std::string target) { targets_[upperLetter(letter)] = std::move(target); }

std::optional<std::string> DriveTable::target(char letter) const {
    const auto it = targets_.find(upperLetter(letter));
    if (it == targets_.end()) return std::nullopt;
    return it->second;
}

std::optional<fs::path> DriveTable::mappedPath(char letter) const {
    const auto mapped = target(letter);
    if (!mapped || *mapped == kAuto) return std::nullopt;
    return fs::path(*mapped);
}

Drives::Drives(DriveTable table, fs::path mountsFile) : table_(std::move(table)), mountsFile_(std::move(mountsFile)) {}

std::shared_ptr<Drive> Drives::drive(char letter) const {
    rereadTableWhenChanged();
    const auto target = table_.target(letter);
    if (!target) return withStandIn(letter, nullptr);
    if (*target != kAuto) return driveAt(*target);
    auto mount = findOpticalMount(mountsFile_);
    if (!mount) mount = unmountedDisc(opticalDrive_);
    return withStandIn(letter, mount ? driveAt(*mount) : nullptr);
}

std::shared_ptr<Drive> Drives::driveAt(const fs::path& where) const {
    auto& cached = cache_[where.string()];
    // A disc image or optical drive (see disc/dump_kinds.h), anything else a host directory. An
    // image file put where a directory was expected (or the other way round) changes the kind.
    const bool image = disc::dumpKindOf(where) != nullptr;
    if (!cached.drive || cached.image != image) {
        cached.image = image;
        cached.drive = image ? std::shared_ptr<Drive>(std::make_shared<ImageDrive>(where)) : std::make_shared<HostDrive>(where);
    }
    return cached.drive;
}


std::optional<fs::path> findOpticalMount(const fs::path& mountsFile) {
    std::string table;
    try {
        table = readWhole(mountsFile, mountsFile.string());
    } catch (const Error&) {
        return std::nullopt;
    }
    for (const std::string_view line : lines(table)) {
        const auto parts = fields(line);
        if (parts.size() >= 3 && (parts[2] == "iso9660" || parts[2] == "udf")) return fs::path(unescapeMountField(parts[1]));
    }
    return std::nullopt;
}

}  // namespace dos
