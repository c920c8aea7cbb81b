#pragma once

#include <QString>

class Clock;
class Random;
class SoundBackend;
class Dialogs;

// The program's side effects (time, chance, sound, dialogs, its own folder) are reached through
// these seams: the application installs the real ones, each test installs its doubles.
struct Services {
    Clock* clock = nullptr;
    Random* random = nullptr;
    SoundBackend* sound = nullptr;
    Dialogs* dialogs = nullptr;
    QString appFolder;
};

Services& services();
