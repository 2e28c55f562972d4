#include "content/menu/MenuContent.h"

namespace content {

void MenuContent::Register() {}
std::vector<game::MenuVehicle> MenuContent::Vehicles() {
    return {};
}
std::vector<game::MenuTrack> MenuContent::Tracks() {
    return {};
}
std::vector<game::VisualUpgrade> MenuContent::BodyColors() {
    return {};
}
std::vector<game::VisualUpgrade> MenuContent::Rims() {
    return {};
}
std::vector<std::string> MenuContent::KeyClashes(const std::vector<game::MenuVehicle>&,
                                                 const std::vector<game::MenuTrack>&) {
    return {};
}

}  // namespace content
