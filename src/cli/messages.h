#pragma once
// What the command line tells on stderr: "cdarchiv: " and a UTF-8 text, one line each;
// and the plain texts it writes to stdout and stderr. (Through C's streams: the C++ ones
// would set up their locale at every start, --version included.)

#include <stdexcept>
#include <string>
#include <string_view>

#include "dos/errors.h"

namespace cli {

// The arguments ask for something the command line does not do; what() is UTF-8.
class WrongCall : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a command could not do, and why; what() is UTF-8. The command goes on with the next
// disc or says it and ends.
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void say(std::string_view utf8Message);

// Lines for stderr, each as say() writes it, gathered into large writes: for what may be told
// once per file of a disc, so that a line costs no more than its bytes. Written out when
// the gathered bytes fill the buffer, on flush(), and at the latest when it goes.
class SaidLines {
public:
    SaidLines() = default;
    SaidLines(const SaidLines&) = delete;
    SaidLines& operator=(const SaidLines&) = delete;
    ~SaidLines() { flush(); }

    void say(std::string_view utf8Message);
    void flush();

private:
    std::string gathered_;
};

// Writes the text to stdout at once; false when it could not.
bool printOut(std::string_view utf8);
// Writes the text to stderr at once.
void printErr(std::string_view utf8);
// A text in German quotes.
std::string inQuotes(std::string_view utf8);
// "Fehler beim Lesen: NAME: reason", in UTF-8.
std::string describe(const dos::Error& e);

}  // namespace cli
