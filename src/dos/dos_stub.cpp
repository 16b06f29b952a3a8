// Placeholder definitions until the DOS layer is written; each goes when its real one comes.
#include <fstream>

#include "dos/cp437.h"
#include "dos/dos.h"
#include "dos/drives.h"
#include "dos/errors.h"
#include "dos/find.h"
#include "dos/io.h"
#include "dos/text_file.h"

namespace dos {
std::string utf8ToCp437(std::string_view utf8) { return std::string(utf8); }
std::string cp437ToUtf8(std::string_view cp437) { return std::string(cp437); }
char32_t glyph(unsigned char ch) { return ch; }
void DriveTable::map(char letter, std::string target) { targets_[letter] = std::move(target); }
std::optional<std::string> DriveTable::target(char letter) const {
    auto it = targets_.find(letter);
    if (it == targets_.end()) return std::nullopt;
    return it->second;
}
DriveTable DriveTable::load(const std::filesystem::path&, const std::filesystem::path& home) {
    DriveTable table;
    table.map('C', home.string());
    table.map('E', "auto");
    return table;
}
Drives::Drives(DriveTable table, std::filesystem::path mountsFile) : table_(std::move(table)), mountsFile_(std::move(mountsFile)) {}
Dos::Dos(Drives drives) : drives_(std::move(drives)) {}
std::filesystem::path entryPath(const std::filesystem::path& dir, std::string_view name) { return dir / std::string(name); }

// For the toolkit's help viewer and DOS queries.
char upcase(char ch) {
    switch (static_cast<unsigned char>(ch)) {
        case 0x84: return static_cast<char>(0x8E);
        case 0x94: return static_cast<char>(0x99);
        case 0x81: return static_cast<char>(0x9A);
        case 0x82: return static_cast<char>(0x90);
        case 0xA4: return static_cast<char>(0xA5);
        case 0x86: return static_cast<char>(0x8F);
        case 0x87: return static_cast<char>(0x80);
        default: return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    }
}
std::string upcase(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = upcase(ch);
    return out;
}
Error::Error(std::string operation, std::string name, std::string reason)
    : std::runtime_error(operation + " " + name + ": " + reason), operation_(std::move(operation)), name_(std::move(name)), reason_(std::move(reason)) {}
namespace {
class StubReader final : public Reader {
public:
    explicit StubReader(const std::filesystem::path& file) : in_(file, std::ios::binary) {
        std::error_code ec;
        size_ = std::filesystem::file_size(file, ec);
    }
    bool ok() const { return static_cast<bool>(in_); }
    std::size_t read(char* buffer, std::size_t n) override {
        in_.read(buffer, static_cast<std::streamsize>(n));
        return static_cast<std::size_t>(in_.gcount());
    }
    std::uint64_t size() const override { return size_; }

private:
    std::ifstream in_;
    std::uint64_t size_ = 0;
};
}  // namespace
std::unique_ptr<Reader> openHostFile(const std::filesystem::path& file, const std::string& name) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw Error("Lesen", name, "nicht gefunden");
    auto reader = std::make_unique<StubReader>(file);
    if (!reader->ok()) throw Error("Lesen", name, "nicht lesbar");
    return reader;
}
LineReader::LineReader(Reader& reader) : reader_(reader) {}
bool LineReader::next(std::string& line) {
    line.clear();
    for (;;) {
        if (pos_ == buffer_.size()) {
            if (ended_) return !line.empty();
            buffer_.resize(4096);
            buffer_.resize(reader_.read(buffer_.data(), buffer_.size()));
            pos_ = 0;
            if (buffer_.empty()) {
                ended_ = true;
                return !line.empty();
            }
        }
        const char ch = buffer_[pos_++];
        if (ch == 0x1A) {
            ended_ = true;
            pos_ = buffer_.size();
            return !line.empty();
        }
        if (ch == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        line.push_back(ch);
    }
}
std::vector<Entry> Dos::findFirst(std::string_view) const { return {}; }
bool Dos::driveReady(char) const { return false; }
std::uint64_t Dos::freeBytes(char) const { return 0; }
std::uint64_t Dos::totalBytes(char) const { return 0; }
void Dos::setCurrentDrive(char letter) { current_ = letter; }
bool existsInDirectory(const std::filesystem::path&, std::string_view) { return false; }
}  // namespace dos
