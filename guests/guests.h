#pragma once

class MainWin;

// Guests follow the game on their phones: a small web server on the local network.
namespace guests {

void install(MainWin* window);

}  // namespace guests
