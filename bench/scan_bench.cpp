// The searches' scan by itself: files scanned for a term on a given number of threads with
// a given read buffer, the hits written to stdout as the command line writes them (the
// file's name, a tab, the line). For the rows that compare one thread with `cat`, and the
// read buffer sizes with each other.
//
//   scan_bench THREADS BUFFER_KIB TERM FILE...
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "scan/parallel_scan.h"

namespace {

class ToStdout final : public scan::OrderedHits {
public:
    void block(std::size_t, const scan::HitBlock& block) override {
        if (::write(STDOUT_FILENO, block.bytes.data(), block.bytes.size()) != static_cast<ssize_t>(block.bytes.size()))
            std::exit(1);
    }
    void ended(std::size_t, std::exception_ptr error) override {
        if (error) std::rethrow_exception(error);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: scan_bench THREADS BUFFER_KIB TERM FILE...\n");
        return 2;
    }
    scan::ParallelScanOptions options;
    options.threads = static_cast<unsigned>(std::atoi(argv[1]));
    options.scanBuffer = static_cast<std::size_t>(std::atoi(argv[2])) * 1024;
    std::vector<scan::ScannedFile> files;
    for (int i = 4; i < argc; ++i) files.push_back({argv[i], argv[i]});
    ToStdout out;
    scan::scanFilesInOrder(files, argv[3], [&](std::size_t index, const scan::FoundLine& line, std::string& text) {
        text += files[index].name;
        text += '\t';
        text.append(line.start);
        text += '\n';
    }, out, options);
    return 0;
}
