#include "frame/remembered_disc.h"

#include "dos/cp437.h"
#include "dos/errors.h"
#include "dos/tree_listing.h"
#include "frame/disc_identity.h"
#include "frame/message_area.h"
#include "frame/program_files.h"
#include "frame/program_state.h"

namespace frame {

namespace {

// The last characters of a long path, as a notice line holds them.
std::string shortened(const std::string& text, std::size_t most) {
    return text.size() <= most ? text : "..." + text.substr(text.size() - (most - 3));
}

}  // namespace

std::optional<CheckedDisc> checkRememberedDisc(const std::filesystem::path& dir, const std::string& archive) {
    const auto disc = files::readRememberedDisc(dir, archive);
    if (!disc) return std::nullopt;
    const DiscLook now = lookAtDisc(*disc);
    if (!now.identity) return CheckedDisc{*disc, DiscState::Unreadable, now.why};
    const auto remembered = files::readRememberedIdentity(dir, archive);
    if (!remembered) return CheckedDisc{*disc, DiscState::Unknown, {}};
    return CheckedDisc{*disc, sameDisc(*remembered, *disc, *now.identity, *disc) ? DiscState::Same : DiscState::Other, {}};
}

RememberedDiscInDrive::RememberedDiscInDrive(Programm& p, const std::string& archive) : drives_(p.dos.drives()) {
    try {
        if (!files::exists(p.dir, files::discRecord(archive)) || !files::exists(p.dir, files::listing(archive))) return;
        const char letter = dos::listingDrive(files::listingPath(p.dir, archive), archive);
        // A drive mapped to a path never reads the remembered disc.
        if (letter == 0 || drives_.table().mappedPath(letter)) return;
        const std::optional<CheckedDisc> disc = checkRememberedDisc(p.dir, archive);
        if (!disc) return;
        if (disc->state == DiscState::Other) {
            titledNotice(p, dos::cp437(" CD "), dos::cp437("Eine andere CD liegt unter"),
                         shortened(dos::utf8ToCp437(disc->path.string()), 60));
            return;
        }
        if (disc->state == DiscState::Unknown) files::rememberDisc(p.dir, archive, disc->path);
        letter_ = letter;
        drives_.setStandIn(letter_, disc->path);
    } catch (const dos::Error&) {
        // The handler reads the listing itself and says what fails.
        letter_ = 0;
    }
}

RememberedDiscInDrive::~RememberedDiscInDrive() {
    if (letter_ != 0) drives_.setStandIn(letter_, std::nullopt);
}

}  // namespace frame
