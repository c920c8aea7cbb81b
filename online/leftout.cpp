#include "online/online.h"

// A build without the MQTT client (the Windows build, for now) offers no online page.
namespace online {

void install(game::Game&, ExtrasHub&) {}

}  // namespace online
