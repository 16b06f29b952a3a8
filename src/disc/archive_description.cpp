#include "disc/archive_description.h"

#include <algorithm>

namespace disc {

namespace {

// Both names are plain ASCII: only ASCII letters need folding to compare them.
bool equalsCaseBlind(std::string_view name, std::string_view upperAscii) {
    return std::equal(name.begin(), name.end(), upperAscii.begin(), upperAscii.end(),
                      [](char a, char b) { return (a >= 'a' && a <= 'z' ? char(a - 'a' + 'A') : a) == b; });
}

}  // namespace

DescriptionMember descriptionMemberKind(std::string_view name) {
    while (name.starts_with("./") || name.starts_with("/") || name.starts_with(".\\") || name.starts_with("\\"))
        name.remove_prefix(name.starts_with("/") || name.starts_with("\\") ? 1 : 2);
    if (equalsCaseBlind(name, "FILE_ID.DIZ")) return DescriptionMember::FileIdDiz;
    if (equalsCaseBlind(name, "DESC.SDI")) return DescriptionMember::DescSdi;
    return DescriptionMember::Other;
}

DescriptionMember DescriptionPick::wants(std::string_view name) const {
    const DescriptionMember kind = descriptionMemberKind(name);
    return kind == DescriptionMember::DescSdi && descSdi_ ? DescriptionMember::Other : kind;
}

bool DescriptionPick::take(DescriptionMember kind, ArchiveDescription read) {
    if (read.gap == ArchiveGap::TooLarge) {
        tooLong_ = true;
        return false;
    }
    if (kind == DescriptionMember::FileIdDiz) {
        diz_ = std::move(read);
        return true;
    }
    if (kind == DescriptionMember::DescSdi) descSdi_ = std::move(read);
    return false;
}

ArchiveDescription DescriptionPick::result(bool damaged) const {
    if (diz_) return *diz_;
    if (damaged) return ArchiveDescription::missing(ArchiveGap::Damaged);
    if (descSdi_) return *descSdi_;
    return tooLong_ ? ArchiveDescription::missing(ArchiveGap::TooLarge) : ArchiveDescription::none();
}

}  // namespace disc
