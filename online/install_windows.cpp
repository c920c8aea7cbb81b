#include "online/online.h"

// libmosquitto and QtKeychain are not built for Windows yet: there the game stays offline and
// 拡張設定 has no オンライン配信 page.
namespace online {

void install(game::Game&, ExtrasHub&) {}

}  // namespace online
