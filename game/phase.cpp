#include "game/phase.h"

namespace game {

bool busy(Phase phase) {
    // There is no default, so a compiler that warns of unhandled enum values points here when a
    // phase is added; unlisted, it would fall through to false and could count as idle.
    switch (phase) {
        case Phase::Introduction:
        case Phase::PrizeDraw:
        case Phase::Stopping:
        case Phase::Spinning:
            return true;
        case Phase::Opening:
        case Phase::Finished:
        case Phase::BetweenDraws:
            return false;
    }
    return false;
}

bool moving(Phase phase) {
    return phase == Phase::Spinning || phase == Phase::Stopping || phase == Phase::PrizeDraw;
}

bool idle(Phase phase, bool continuous) {
    return !busy(phase) && !continuous;
}

QString nameOf(Phase phase) {
    switch (phase) {
        case Phase::Introduction:
            return QStringLiteral("introduction");
        case Phase::PrizeDraw:
            return QStringLiteral("prize draw");
        case Phase::Stopping:
            return QStringLiteral("stopping");
        case Phase::Spinning:
            return QStringLiteral("spinning");
        case Phase::Opening:
            return QStringLiteral("opening");
        case Phase::Finished:
            return QStringLiteral("finished");
        case Phase::BetweenDraws:
            return QStringLiteral("between draws");
    }
    return {};
}

}  // namespace game
