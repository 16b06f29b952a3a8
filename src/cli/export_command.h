#pragma once
// --export: every entry of the archives (all of them, or those named) with its size, date
// and the catalogue's description of it, read without the discs.
//
//   --export csv [ARCHIVE]...        RFC 4180 CSV on stdout, UTF-8, a header row, then one
//                                    row per entry: box, archive, path, size, date, description
//   --export html DIR [ARCHIVE]...   a static site in DIR that opens offline (cli/html_site.h)

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/archive_texts.h"
#include "cli/call.h"
#include "cli/shelf.h"
#include "frame/archive_entries.h"
#include "pc/code_page.h"

namespace cli {

// One entry of an exported archive; texts code page 437.
struct ExportedEntry {
    const ArchiveText& archive;
    const frame::ListedEntry& entry;
    std::string_view description;
    pc::CodePage descriptionCodePage;  // the catalogue's: that of the disc
};
using ExportedEntryVisitor = std::function<void(const ExportedEntry&)>;

// Hands every entry of the archives to `each`, archive by archive in box and slot order,
// entries in listing order. Throws dos::Error.
void forEachExportedEntry(const std::vector<ArchiveText>& archives, const ExportedEntryVisitor& each);

// Exit status: 0 exported, 1 nothing to export, 2 a wrong call or a failure.
int exportArchives(const Call& call, const Store& store);

}  // namespace cli
