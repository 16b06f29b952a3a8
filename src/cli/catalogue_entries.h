#pragma once
// Which entry of a catalogue a found line describes: the name it starts with, or, for a
// continuation line (one that starts with blanks, as DIZ and FILES.BBS continuations do),
// the name of the entry above it. The catalogue is followed with a reader of its own, one
// line at a time, up to each found line in turn, so the scan that finds the lines stays as
// it is and memory stays one line.

#include <filesystem>
#include <memory>
#include <string>

#include "dos/io.h"
#include "scan/line_scan.h"
#include "dos/text_file.h"

namespace cli {

// The entry name a catalogue line gives (code page 437): its first word, or the name in
// the double quotes it starts with; empty for a continuation line or an empty line.
std::string entryNamed(std::string_view line);

class CatalogueEntries {
public:
    // `name` is the catalogue's DOS name for messages. Throws dos::Error.
    CatalogueEntries(const std::filesystem::path& file, const std::string& name);

    // `found` is the next line the scan found in this catalogue. Empty when no entry
    // stands above a continuation line. Throws dos::Error.
    std::string entryOf(const scan::FoundLine& found);

private:
    std::unique_ptr<dos::Reader> reader_;
    dos::LineReader lines_;
    std::string line_;
    std::string entry_;
};

}  // namespace cli
