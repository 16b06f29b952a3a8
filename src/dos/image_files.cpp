#include "dos/image_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dos/errors.h"
#include "dos/host_directory.h"
#include "dos/host_names.h"
#include "dos/io.h"

namespace dos {

namespace {

// The reader's descriptor, kept beyond the reader.
std::optional<disc::DumpFile> keep(const std::unique_ptr<Reader>& reader) {
    const int fd = ::fcntl(reader->hostDescriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    return disc::DumpFile{OwnedFd(fd), reader->size()};
}

std::optional<disc::DumpFile> openImageFile(const std::filesystem::path& file) {
    try {
        return keep(openHostFile(file, file.filename().string()));
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<disc::DumpFile> openFileBeside(const std::filesystem::path& sheet, std::string_view name) {
    if (!isPlainName(name)) return std::nullopt;
    const std::filesystem::path beside = sheet.has_parent_path() ? sheet.parent_path() : ".";
    const OwnedFd dir(::open(beside.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return std::nullopt;
    std::optional<std::string> hostName;
    struct stat st;
    if (::fstatat(dir.get(), std::string(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        hostName = std::string(name);
    else
        hostName = findHostNameAt(dir.get(), shownName(name), Reach::AnyEntry);
    if (!hostName) return std::nullopt;
    try {
        return keep(openHostFileAt(dir.get(), *hostName, std::string(name)));
    } catch (const Error&) {
        return std::nullopt;
    }
}

class DriveRuleFiles : public disc::DumpFiles {
public:
    std::optional<disc::DumpFile> mapped(const std::filesystem::path& file) const override { return openImageFile(file); }
    std::optional<disc::DumpFile> beside(const std::filesystem::path& dump, std::string_view name) const override {
        return openFileBeside(dump, name);
    }
};

}  // namespace

const disc::DumpFiles& dumpFilesByDriveRules() {
    static const DriveRuleFiles files;
    return files;
}

}  // namespace dos
