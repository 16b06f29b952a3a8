#include "frame/remembered_disc.h"

#include "dos/errors.h"
#include "dos/tree_listing.h"
#include "frame/program_files.h"

namespace frame {

RememberedDiscInDrive::RememberedDiscInDrive(dos::Drives& drives, const std::filesystem::path& dir, const std::string& archive)
    : drives_(drives) {
    try {
        const auto disc = files::readRememberedDisc(dir, archive);
        if (!disc || !files::exists(dir, files::listing(archive))) return;
        letter_ = dos::listingDrive(files::listingPath(dir, archive), archive);
        if (letter_ != 0) drives_.setStandIn(letter_, *disc);
    } catch (const dos::Error&) {
        // The handler reads the listing itself and says what fails.
        letter_ = 0;
    }
}

RememberedDiscInDrive::~RememberedDiscInDrive() {
    if (letter_ != 0) drives_.setStandIn(letter_, std::nullopt);
}

}  // namespace frame
