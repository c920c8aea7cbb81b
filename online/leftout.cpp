#include "online/online.h"

// A build without the MQTT client offers no online page.
namespace online {

void install(game::Game&, ExtrasHub&) {}

}  // namespace online
