#pragma once

#include <memory>

class MainWin;

namespace voice {

class Speaker;

// Calls the settled numbers (and, when asked, the prizes won) aloud, with Qt TextToSpeech.
void install(MainWin* window);
// The same with another speech engine.
void install(MainWin* window, std::unique_ptr<Speaker> speaker);

}  // namespace voice
