#pragma once
// What reading an archive for its description gives: the bytes of its top-level
// FILE_ID.DIZ (else DESC.SDI), nothing because it has neither, or a gap with its reason
// because it holds a description that cannot be read. Shared by every archive reader of
// this layer, with the one rule which member is the description.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace disc {

// A description longer than this is no description: it is not kept.
inline constexpr std::size_t kMaxArchiveDescription = 64 * 1024;

enum class ArchiveGap {
    None,           // the description was read, or there is none
    Damaged,        // the archive or the description member is damaged
    UnknownMethod,  // the member is packed by a method no reader here knows
    Encrypted,      // the member is encrypted
    TooLarge,       // reading it would take more memory than the program may use
};

struct ArchiveDescription {
    std::optional<std::string> text;
    ArchiveGap gap = ArchiveGap::None;

    static ArchiveDescription found(std::string bytes) { return {std::move(bytes), ArchiveGap::None}; }
    static ArchiveDescription none() { return {}; }
    static ArchiveDescription missing(ArchiveGap why) { return {std::nullopt, why}; }
};

enum class DescriptionMember { Other, FileIdDiz, DescSdi };

// FILE_ID.DIZ or DESC.SDI at the top of an archive, case-blind ("./FILE_ID.DIZ" counts,
// "DOC/FILE_ID.DIZ" not).
DescriptionMember descriptionMemberKind(std::string_view name);

// The choice among the members of an archive read from its start: the first FILE_ID.DIZ
// ends the search; else the first DESC.SDI is the description. A member longer than
// kMaxArchiveDescription is no description and gives way to the other; without one it is a
// gap.
class DescriptionPick {
public:
    // Whether the member of this name is to be read.
    DescriptionMember wants(std::string_view name) const;
    // The reading of a member `wants` asked for; true when the search is over.
    bool take(DescriptionMember kind, ArchiveDescription read);
    // The description, once the archive was read to its end (or the search was over);
    // `damaged` when its members could not be walked to the end.
    ArchiveDescription result(bool damaged) const;

private:
    std::optional<ArchiveDescription> diz_, descSdi_;
    bool tooLong_ = false;
};

}  // namespace disc
