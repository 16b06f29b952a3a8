#pragma once
// Descriptions that are not FILES.BBS, turned into catalogue lines of the FILES.BBS form: the
// file name padded with blanks to 12 characters, one blank, the description, CR LF. The
// bytes are code page 437 and kept as stored; line ends in the sources may be CR LF, CR or
// LF, and 0x1A ends a text.

#include <memory>
#include <string>
#include <string_view>

#include "dos/io.h"

namespace search {

// A DESCRIPT.ION, streamed: one line per entry ("NAME description", or "\"long name\"
// description" with the quotes removed); empty lines left out. Memory stays one block and
// one name, however long the file or its lines.
std::unique_ptr<dos::Reader> descriptIonLines(std::unique_ptr<dos::Reader> descriptIon);

// The FILE_ID.DIZ of the archive `archiveName`: its first non-empty line beside the name,
// each further non-empty line after 13 blanks. Empty when the DIZ holds no text.
std::string dizLines(std::string_view archiveName, std::string_view diz);

// A text already in memory as a reader (for joining it into the catalogue).
std::unique_ptr<dos::Reader> textReader(std::string text);

}  // namespace search
