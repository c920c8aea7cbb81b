#pragma once

#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <memory>

#include "platform/timer.h"

namespace game {
class Game;
}

namespace cards {

class SheetWriter;

// ゲーム → カードを印刷...: asks how many cards and where to save them, then writes the PDF.
void printCards(game::Game* game);

// A PDF being written a page at a time on the clock, so the game never waits for it. A long one
// shows its progress and can be cancelled; a cancelled one leaves no file behind.
class PrintJob : public QObject {
    Q_OBJECT
public:
    PrintJob(game::Game* game, std::unique_ptr<SheetWriter> writer);
    ~PrintJob() override;

    static PrintJob* running(game::Game* game);
    QProgressDialog* progress() const { return m_progress; }
    void cancel();

private:
    void writeSlice();
    void end(const QString& message);

    std::unique_ptr<SheetWriter> m_writer;
    Timer m_slices;
    QPointer<QProgressDialog> m_progress;
};

}  // namespace cards
