#pragma once
// The answer of a command-line search: one line per hit in UTF-8, written in large blocks,
// either "NAME<TAB>LINE\n" (NAME is BOX/NAME on a shelf) or, with --json, one JSON object:
//   {"archive":"03/PEGASUS","box":"03","line":"...","entry":"DOOM.ZIP"}
// ("box" only on a shelf, "entry" only for catalogue lines, null when no entry stands
// above a continuation line). Names and lines go out in their printable form
// (cli/printable.h).

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/shelf.h"
#include "pc/code_page.h"

namespace cli {

// The answer could not be written (a full disk behind a redirection); what() is UTF-8.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Hit {
    const Box& box;
    std::string_view archiveName;  // code page 437
    std::string_view line;         // code page 437
    // For a catalogue line, the entry it belongs to (code page 437; empty for none); nothing
    // for a path.
    std::optional<std::string_view> entry;
};

enum class HitForm { Tab, Json };

// Appends one answer line for a hit.
void appendHit(std::string& out, HitForm form, const Hit& hit);

// The answer lines of one archive's hits: what stands before each line (the archive's
// printable name, the box) is worked out once, not for each of millions of hits.
class ArchiveHits {
public:
    // `codePage`: that of the archive's lines.
    ArchiveHits(HitForm form, const Box& box, std::string_view archiveName, pc::CodePage codePage = pc::CodePage::Cp437);

    // Appends the answer line for a found line of the archive, as appendHit does. JSON
    // fields in `moreFields` (",\"size\":5") close the object; the TAB form leaves them out.
    void append(std::string& out, std::string_view line, std::optional<std::string_view> entry,
                std::string_view moreFields = {}) const;

private:
    HitForm form_;
    pc::CodePage codePage_;
    std::string head_;  // the line's start up to the found line
};

class HitWriter {
public:
    explicit HitWriter(int fd) : fd_(fd) {}

    // Answer lines made by appendHit, `hits` of them. Throws OutputError.
    void lines(std::string_view text, std::size_t hits);
    // Writes what is still buffered. Throws OutputError.
    void flush();
    bool wroteAny() const { return hits_ > 0; }

private:
    // Both, one after the other, in as few calls as the system allows.
    void write(std::string_view first, std::string_view second);

    int fd_;
    std::string buffer_;
    std::size_t hits_ = 0;
};

}  // namespace cli
