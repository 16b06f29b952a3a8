#pragma once
// A failing file operation: what was done, on which DOS name, and the system's reason, all
// as code page 437 text ready for a German notice.

#include <stdexcept>
#include <string>

namespace dos {

class Error : public std::runtime_error {
public:
    // `code` is the errno value behind the failure, 0 when there is none.
    Error(std::string operation, std::string name, std::string reason, int code = 0);
    const std::string& operation() const { return operation_; }  // e.g. "Lesen", "Schreiben"
    const std::string& name() const { return name_; }            // the DOS or file name
    const std::string& reason() const { return reason_; }        // German text of the cause
    int code() const { return code_; }

private:
    std::string operation_;
    std::string name_;
    std::string reason_;
    int code_ = 0;
};

// The operations failures name (code page 437).
namespace op {
const std::string& read();    // "Lesen"
const std::string& write();   // "Schreiben"
const std::string& create();  // "Anlegen"
const std::string& remove();  // "Löschen"
const std::string& rename();  // "Umbenennen"
}  // namespace op

// German reason for an errno value (code page 437).
std::string reasonFor(int errnoValue);
[[noreturn]] void throwSystemError(const std::string& operation, const std::string& name, int errnoValue);

}  // namespace dos
