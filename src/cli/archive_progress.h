#pragma once
// The progress of --archive on stderr, only when that is a terminal: one line, written over,
// redrawn at most ten times a second however often it changes, so a disc of many small
// folders costs the terminal a few lines a second, not one per folder.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "pc/clock.h"

namespace cli {

class ArchiveProgress {
public:
    using Write = std::function<void(std::string_view)>;
    static constexpr std::uint64_t kRedrawMicros = 100'000;

    ArchiveProgress(pc::Clock& clock, bool shown, Write write) : clock_(clock), shown_(shown), write_(std::move(write)) {}
    ~ArchiveProgress() { clear(); }
    ArchiveProgress(const ArchiveProgress&) = delete;
    ArchiveProgress& operator=(const ArchiveProgress&) = delete;

    // "3/30" before each line: the disc's place among all given.
    void setDisc(std::size_t number, std::size_t count) { prefix_ = std::to_string(number) + "/" + std::to_string(count) + " "; }
    // Whether a line is shown at all: callers need not make one otherwise.
    bool shown() const { return shown_; }
    // The line (UTF-8), when the last was drawn long enough ago.
    void show(const std::string& utf8);
    // Takes the line away, before other output and at the end.
    void clear();

private:
    pc::Clock& clock_;
    bool shown_;
    Write write_;
    std::string prefix_;
    bool written_ = false;
    std::optional<std::uint64_t> drawnAt_;  // when the line was last drawn
};

}  // namespace cli
