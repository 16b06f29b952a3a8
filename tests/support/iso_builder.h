#pragma once
// ISO 9660 images written record by record, for the shapes no image writing program makes:
// directories that share extents or lead back up, chains thousands of levels deep. Names
// are plain ISO 9660 names (no Rock Ridge, no Joliet); each directory takes whole blocks.
//
//   rig::IsoBuilder iso;                         // directory 0 is the root
//   auto games = iso.addDirectory();
//   iso.link(0, "GAMES", games);                 // a record in the root naming `games`
//   iso.addFile(games, "DOOM.ZIP", "...");
//   rig::writeFile(path, iso.image());

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rig {

class IsoBuilder {
public:
    static constexpr std::size_t blockSize = 2048;

    IsoBuilder() { directories_.emplace_back(); }

    std::size_t addDirectory() {
        directories_.emplace_back();
        return directories_.size() - 1;
    }
    std::size_t directories() const { return directories_.size(); }

    // A record in `parent` for the directory `target`, which may have other records too.
    void link(std::size_t parent, std::string name, std::size_t target) {
        directories_[parent].records.push_back({std::move(name), true, target, {}});
    }
    void addFile(std::size_t parent, std::string name, std::string content) {
        directories_[parent].records.push_back({std::move(name) + ";1", false, 0, std::move(content)});
    }

    std::string image() const {
        // Blocks 0-15 system area, 16 the primary volume descriptor, 17 the terminator,
        // then the directories, then the files.
        std::vector<std::size_t> firstBlock(directories_.size()), blocks(directories_.size());
        std::size_t next = 18;
        for (std::size_t d = 0; d < directories_.size(); ++d) {
            firstBlock[d] = next;
            blocks[d] = blocksOf(d);
            next += blocks[d];
        }
        std::string out(next * blockSize, '\0');
        std::size_t fileBlock = next;
        for (std::size_t d = 0; d < directories_.size(); ++d) {
            std::string extent;
            const auto self = Extent{firstBlock[d], blocks[d] * blockSize};
            appendRecord(extent, std::string(1, '\0'), self, true);
            appendRecord(extent, std::string(1, '\1'), Extent{firstBlock[0], blocks[0] * blockSize}, true);
            for (const auto& r : directories_[d].records) {
                Extent target{fileBlock, r.content.size()};
                if (r.directory) {
                    target = {firstBlock[r.target], blocks[r.target] * blockSize};
                } else {
                    out.resize((fileBlock + (r.content.size() + blockSize - 1) / blockSize) * blockSize, '\0');
                    out.replace(fileBlock * blockSize, r.content.size(), r.content);
                    fileBlock += (r.content.size() + blockSize - 1) / blockSize;
                }
                appendRecord(extent, r.name, target, r.directory);
            }
            out.replace(firstBlock[d] * blockSize, extent.size(), extent);
        }
        out.resize(std::max(out.size(), fileBlock * blockSize), '\0');
        writeDescriptors(out, Extent{firstBlock[0], blocks[0] * blockSize});
        return out;
    }

private:
    struct Record {
        std::string name;
        bool directory;
        std::size_t target;
        std::string content;
    };
    struct Directory {
        std::vector<Record> records;
    };
    struct Extent {
        std::size_t block, size;
    };

    static std::size_t recordLength(std::size_t nameLength) { return 33 + nameLength + (nameLength % 2 == 0 ? 1 : 0); }

    std::size_t blocksOf(std::size_t d) const {
        std::string probe;
        appendRecord(probe, std::string(1, '\0'), {0, 0}, true);
        appendRecord(probe, std::string(1, '\1'), {0, 0}, true);
        for (const auto& r : directories_[d].records) appendRecord(probe, r.name, {0, 0}, r.directory);
        return (probe.size() + blockSize - 1) / blockSize;
    }

    static void both32(std::string& out, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out[at + i] = char(v >> (8 * i));
            out[at + 7 - i] = char(v >> (8 * i));
        }
    }
    static void both16(std::string& out, std::size_t at, std::uint16_t v) {
        out[at] = char(v);
        out[at + 1] = char(v >> 8);
        out[at + 2] = char(v >> 8);
        out[at + 3] = char(v);
    }

    // A record never crosses a block: one that does not fit starts the next block.
    static void appendRecord(std::string& extent, const std::string& name, Extent target, bool directory) {
        const std::size_t length = recordLength(name.size());
        if (extent.size() / blockSize != (extent.size() + length - 1) / blockSize)
            extent.resize((extent.size() / blockSize + 1) * blockSize, '\0');
        std::string record(length, '\0');
        record[0] = char(length);
        both32(record, 2, std::uint32_t(target.block));
        both32(record, 10, std::uint32_t(target.size));
        record[25] = directory ? 2 : 0;
        both16(record, 28, 1);
        record[32] = char(name.size());
        record.replace(33, name.size(), name);
        extent += record;
    }

    static void writeDescriptors(std::string& out, Extent root) {
        std::string pvd(blockSize, '\0');
        pvd[0] = 1;
        pvd.replace(1, 5, "CD001");
        pvd[6] = 1;
        pvd.replace(8, 64, std::string(64, ' '));
        both32(pvd, 80, std::uint32_t(out.size() / blockSize));
        both16(pvd, 120, 1);
        both16(pvd, 124, 1);
        both16(pvd, 128, blockSize);
        std::string rootRecord;
        appendRecord(rootRecord, std::string(1, '\0'), root, true);
        pvd.replace(156, rootRecord.size(), rootRecord);
        pvd.replace(190, 623, std::string(623, ' '));
        pvd[881] = 1;
        out.replace(16 * blockSize, blockSize, pvd);
        std::string terminator(blockSize, '\0');
        terminator[0] = char(255);
        terminator.replace(1, 5, "CD001");
        terminator[6] = 1;
        out.replace(17 * blockSize, blockSize, terminator);
    }

    std::vector<Directory> directories_;
};

}  // namespace rig
