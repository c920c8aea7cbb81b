#include "cards/card.h"
#include "cards/dealt.h"
#include "extras/extrasettings.h"

namespace cards {

int phoneCap() {
    return extras::number(QStringLiteral("cards/phoneCap"), 1, kMaxCards, 500);
}

bool dealingStopped() {
    return extras::flag(QStringLiteral("cards/dealingStopped"), false);
}

}  // namespace cards
