#pragma once
// What the command line tells on stderr: "cdarchiv: " and a UTF-8 text, one line each.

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

void say(std::string_view utf8Message);
// A text in German quotes.
std::string inQuotes(std::string_view utf8);
// "Fehler beim Lesen: NAME: reason", in UTF-8.
std::string describe(const dos::Error& e);

}  // namespace cli
