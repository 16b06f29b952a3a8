/*
 * Runs libarchive's writer with a std::string as its output: the blocks it emits go through a
 * callback that appends them, so no file is touched. Library failures surface as exceptions
 * carrying libarchive's own message.
 */
#include "support/archive_maker.h"

#ifdef CDARCHIV_HAVE_LIBARCHIVE

#include <archive.h>
#include <archive_entry.h>

#include <random>
#include <stdexcept>

namespace rig {

namespace {

la_ssize_t appendTo(archive*, void* out, const void* data, size_t n) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), n);
    return static_cast<la_ssize_t>(n);
}

// ARCHIVE_WARN itself passes, as do the milder codes; ARCHIVE_FAILED and ARCHIVE_FATAL lie below
// it and throw.
void check(archive* a, int status) {
    if (status < ARCHIVE_WARN) throw std::runtime_error(archive_error_string(a) ? archive_error_string(a) : "libarchive");
}

}  // namespace

std::string makeArchive(const std::vector<ArchiveMember>& members, std::string_view format, std::string_view options) {
    std::string out;
    archive* a = archive_write_new();
    check(a, archive_write_set_format_by_name(a, std::string(format).c_str()));
    if (!options.empty()) check(a, archive_write_set_options(a, std::string(options).c_str()));
    // Without this the output would be padded with zeros to a full block.
    check(a, archive_write_set_bytes_in_last_block(a, 1));
    check(a, archive_write_open2(a, &out, nullptr, &appendTo, nullptr, nullptr));
    for (const auto& member : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, member.name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(member.bytes.size()));
        archive_entry_set_mtime(entry, 946684800, 0);
        check(a, archive_write_header(a, entry));
        // archive_write_data returns a byte count or a negative error, so the result is turned
        // into a status for check() first.
        if (!member.bytes.empty()) check(a, static_cast<int>(archive_write_data(a, member.bytes.data(), member.bytes.size()) < 0 ? ARCHIVE_FATAL : ARCHIVE_OK));
        archive_entry_free(entry);
    }
    // Closing writes the format's trailing data through the callback, so out is complete only
    // after it.
    check(a, archive_write_close(a));
    archive_write_free(a);
    return out;
}

std::string incompressibleBytes(std::size_t n) {
    std::mt19937 random(12345);
    std::string bytes(n, '\0');
    for (auto& ch : bytes) ch = static_cast<char>(random() & 0xFF);
    return bytes;
}

}  // namespace rig

#endif  // CDARCHIV_HAVE_LIBARCHIVE
