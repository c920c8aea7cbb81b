#pragma once

#include <QByteArray>

#include "cards/dealt.h"

// The live channel's messages about the phones' cards. A phone that joins hears all of it:
//   phones  {"series", "deck", "claims": [[card, order, answer, draws], ...]}: the deck changes
//           when the cards dealt to phones are taken back; a new game clears the claims
//   claim   {"card", "order", "answer", "draws"}: one claim came in or was answered
// where answer is "open", "won" or "refused", and draws counts the numbers out when it came.
namespace guests {

class PhoneFeed {
public:
    // The messages that tell a phone how now differs from before; empty when nothing changed.
    QByteArray update(const cards::PhonesNow& now);
    QByteArray joining() const;
    bool known() const { return m_known; }

private:
    cards::PhonesNow m_now;
    bool m_known = false;
};

}  // namespace guests
