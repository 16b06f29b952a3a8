#pragma once
// The answer of a command-line search: one line per hit, "NAME<TAB>LINE\n", in UTF-8,
// written in large blocks, the name and the line in their printable form (cli/printable.h).

#include <stdexcept>
#include <string>
#include <string_view>

namespace cli {

// The answer could not be written (a full disk behind a redirection); what() is UTF-8.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Appends one answer line for a hit; name and line are code page 437.
void appendHit(std::string& out, std::string_view name, std::string_view line);

class HitWriter {
public:
    explicit HitWriter(int fd) : fd_(fd) {}

    // Answer lines made by appendHit, `hits` of them. Throws OutputError.
    void lines(std::string_view text, std::size_t hits);
    // Writes what is still buffered. Throws OutputError.
    void flush();
    bool wroteAny() const { return hits_ > 0; }

private:
    int fd_;
    std::string buffer_;
    std::size_t hits_ = 0;
};

}  // namespace cli
