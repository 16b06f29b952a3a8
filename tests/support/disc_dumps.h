#pragma once
// Disc dumps made from the blocks of an ISO 9660 image, as the dumping programs write them:
// BIN files of raw sectors with their cue sheets, and Nero images with their footers.
//
//   rig::writeFile(dir / "cd.bin", rig::rawSectors(iso, rig::Sectors::mode1Raw));
//   rig::writeFile(dir / "cd.cue", rig::cueSheet("cd.bin", "MODE1/2352"));
//   rig::writeFile(dir / "cd.nrg", rig::neroImage(iso, {}));

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rig {

enum class Sectors { plain, mode1Raw, mode2Form1Raw };

// Each 2048-byte block as a sector: a plain one, or a raw 2352-byte one with sync pattern,
// address and mode, then the data (behind a form 1 subheader in mode 2); EDC and ECC are
// left zero, as readers of the data do not look at them.
inline std::string rawSectors(const std::string& iso, Sectors format) {
    if (format == Sectors::plain) return iso;
    const auto bcd = [](unsigned v) { return char((v / 10) << 4 | (v % 10)); };
    const bool mode2 = format == Sectors::mode2Form1Raw;
    std::string bin;
    for (std::size_t block = 0; block * 2048 < iso.size(); ++block) {
        std::string sector(2352, '\0');
        for (int i = 1; i <= 10; ++i) sector[i] = char(0xFF);
        const unsigned frame = unsigned(block) + 150;
        sector[12] = bcd(frame / (75 * 60));
        sector[13] = bcd(frame / 75 % 60);
        sector[14] = bcd(frame % 75);
        sector[15] = char(mode2 ? 2 : 1);
        if (mode2) sector[18] = sector[22] = 0x08;  // subheader: data, form 1
        sector.replace(mode2 ? 24 : 16, 2048, iso.substr(block * 2048, 2048));
        bin += sector;
    }
    return bin;
}

inline std::string cueSheet(const std::string& bin, const std::string& mode) {
    return "FILE \"" + bin + "\" BINARY\r\n  TRACK 01 " + mode + "\r\n    INDEX 01 00:00:00\r\n";
}

// The same with an audio track after the data track in its BIN file, from sector
// `audioAt` on: the sheet says so how long the data track is.
inline std::string cueSheetWithAudioAt(const std::string& bin, const std::string& mode, std::size_t audioAt) {
    const auto two = [](std::size_t v) { return std::string{char('0' + v / 10 % 10), char('0' + v % 10)}; };
    return cueSheet(bin, mode) + "  TRACK 02 AUDIO\r\n    INDEX 01 " + two(audioAt / 75 / 60) + ":" + two(audioAt / 75 % 60) + ":" +
           two(audioAt % 75) + "\r\n";
}

inline void appendBigEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += char(value >> (8 * i));
}

inline std::string neroChunk(const std::string& id, const std::string& body) {
    std::string chunk = id;
    appendBigEndian(chunk, body.size(), 4);
    return chunk + body;
}

// A disc-at-once Nero image of one data track of the given sectors, with the chunks Nero
// writes ("CUEX", "DAOX", "SINF", "END!", then "NER5"); `before` chunks come first (CD
// text, say). `claimedSectors` makes the track claim more sectors than the image holds
// (0: as many as it holds).
inline std::string neroImage(const std::string& iso, const std::vector<std::string>& before, Sectors format = Sectors::plain,
                             std::size_t claimedSectors = 0) {
    const std::string data = rawSectors(iso, format);
    const std::uint64_t sectorSize = format == Sectors::plain ? 2048 : 2352;
    const unsigned mode = format == Sectors::plain ? 0 : format == Sectors::mode1Raw ? 5 : 6;
    const std::uint64_t sectors = claimedSectors ? claimedSectors : data.size() / sectorSize;
    std::string dao(22, '\0');
    dao[20] = dao[21] = 1;  // first and last track
    dao += std::string(12, '\0');  // ISRC
    appendBigEndian(dao, sectorSize, 2);
    dao += char(mode);
    dao += std::string(3, '\0');
    appendBigEndian(dao, 0, 8);                      // index 0
    appendBigEndian(dao, 0, 8);                      // index 1
    appendBigEndian(dao, sectors * sectorSize, 8);   // end of the track
    // The cue: the lead-in, track 1 from its pregap (150 sectors before 0) and index 1, the lead-out.
    std::string cue;
    const auto cueEntry = [&cue](unsigned char track, unsigned char index, std::int32_t sector) {
        cue += std::string{'\x41', char(track), char(index), '\0'};
        appendBigEndian(cue, std::uint32_t(sector), 4);
    };
    cueEntry(0, 0, -150);
    cueEntry(1, 0, -150);
    cueEntry(1, 1, 0);
    cueEntry(0xAA, 1, std::int32_t(sectors));
    std::string image = data;
    const std::uint64_t chunksAt = image.size();
    for (const auto& chunk : before) image += chunk;
    image += neroChunk("CUEX", cue) + neroChunk("DAOX", dao) + neroChunk("SINF", std::string("\0\0\0\1", 4)) + neroChunk("END!", "");
    image += "NER5";
    appendBigEndian(image, chunksAt, 8);
    return image;
}

}  // namespace rig
