#pragma once

#include <QString>
#include <vector>

#include "synth.h"

// The sounds that ship with Korimbo.
namespace sounds {

// The built-in fanfare played when a prize is decided.
Clip jan();

struct Effect {
    QString fileName;
    Clip clip;
};
// The sample sound effects: a drum roll for a number draw and a roulette for a prize draw.
std::vector<Effect> effects();

// A cheerful party loop for the music slot.
Clip music();

}  // namespace sounds
