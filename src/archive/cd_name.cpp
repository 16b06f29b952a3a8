#include "archive/cd_name.h"

#include <string>

#include "dos/cp437.h"
#include "dos/name_chars.h"

namespace archive {

bool isAdmissibleCdName(std::string_view field) {
    const std::string name = dos::trimRight(field);
    if (name.empty()) return false;
    for (char ch : name)
        if (!dos::isDosNameChar(static_cast<unsigned char>(ch))) return false;
    return true;
}

CdName::CdName(std::string_view field) : padded(dos::upcase(field.substr(0, 8))), trimmed(dos::trimRight(padded)) {}

}  // namespace archive
