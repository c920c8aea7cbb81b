#include "voice/voice.h"

#include "extras/hub.h"
#include "mainwin/mainwin.h"
#include "voice/caller.h"
#include "voice/settingspage.h"

namespace voice {

void install(MainWin* window) {
    install(window, engineSpeaker());
}

void install(MainWin* window, std::unique_ptr<Speaker> speaker) {
    auto* caller = new Caller(window, std::move(speaker));
    ExtrasHub::of(window)->addSettingsPage(QStringLiteral("読み上げ"),
                                           [caller] { return settingsPage(caller->speaker()); });
}

}  // namespace voice
