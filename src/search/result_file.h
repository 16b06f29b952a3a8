#pragma once
// Writing a result file line by line without holding the whole result: lines are collected
// and handed on in blocks, so a search with a million hits needs neither a million writes
// nor a million lines in memory.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "dos/io.h"

namespace search {

class ResultFile {
public:
    // finde.dat: each block is appended (open, append, close), so what was written is on disk.
    static ResultFile appendingTo(std::filesystem::path file, std::string dosName);
    // finde.ein: a new file that replaces the old one when close() puts it in place.
    static ResultFile replacing(const std::filesystem::path& file, const std::string& dosName);

    void line(std::string_view text);  // written with CR LF
    void lines(std::string_view text);  // whole lines, each with its CR LF
    void close();                      // writes what is left; without it a new file is dropped

private:
    ResultFile() = default;
    void flush();

    std::filesystem::path appendFile_;
    std::string dosName_;
    std::unique_ptr<dos::Writer> writer_;
    std::string pending_;
};

}  // namespace search
