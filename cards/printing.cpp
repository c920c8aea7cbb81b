#include "cards/printing.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>

#include "cards/card.h"
#include "cards/drawn.h"
#include "cards/series.h"
#include "cards/sheet.h"
#include "extras/extrasettings.h"
#include "game/game.h"
#include "platform/dialogs.h"

namespace cards {

namespace {

// A print of up to this many cards is over before a progress dialog could tell anything.
constexpr int kQuietCards = 300;
constexpr int kFirstOffer = 100;

QString suggestedPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder).filePath(QStringLiteral("ビンゴカード.pdf"));
}

// "cards.PDF" stays as it is, while "cards.v2" becomes "cards.v2.pdf".
QString withPdfSuffix(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0
               ? path
               : path + QStringLiteral(".pdf");
}

// How many cards to print, 0 for none (cancelled or refused).
int askCount() {
    int count = kFirstOffer;
    if (!dialogs().askNumber(QStringLiteral("印刷するカードの枚数（1〜%1）").arg(kMaxCards), 1,
                             kMaxCards, count))
        return 0;
    // The range is checked again here, whatever the dialog let through.
    if (count >= 1 && count <= kMaxCards) return count;
    dialogs().message(QStringLiteral("カードの枚数は 1 から %1 までです。").arg(kMaxCards), {});
    return 0;
}

}  // namespace

void printCards(game::Game* game) {
    if (const QString why = unfitGame(*game); !why.isEmpty()) {
        dialogs().message(why + QStringLiteral("。"), {});
        return;
    }
    if (PrintJob::running(game)) {
        dialogs().message(QStringLiteral("カードを印刷しているところです。"), {});
        return;
    }
    const int count = askCount();
    if (count == 0) return;
    if (const QString limit = printLimit(seriesForPrinting(), count); !limit.isEmpty()) {
        dialogs().message(limit, {});
        return;
    }
    const QString path = dialogs().saveFile(suggestedPath(), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) return;
    // With no series in use, seriesForPrinting makes a new code at each call. The one that counts
    // is the one given to the writer, which writeSlice later records.
    auto writer = std::make_unique<SheetWriter>(withPdfSuffix(path), seriesForPrinting(),
                                                game->openingText(), count);
    if (!writer->open()) {
        dialogs().message(writer->error(), {});
        return;
    }
    // Not kept here: the game is its parent, and the job deletes itself when it ends.
    new PrintJob(game, std::move(writer));
}

PrintJob::PrintJob(game::Game* game, std::unique_ptr<SheetWriter> writer)
    : QObject(game),
      m_writer(std::move(writer)),
      m_slices(Timer::Multiple, 1, [this] { writeSlice(); }) {
    // The writer parameter has been moved from by now, so only m_writer may be used.
    if (m_writer->count() <= kQuietCards) return;
    m_progress =
        new QProgressDialog(QStringLiteral("カードを印刷しています..."), QStringLiteral("取り消し"),
                            0, m_writer->count(), game->window());
    m_progress->setWindowTitle(QStringLiteral("カードを印刷"));
    m_progress->setWindowModality(Qt::NonModal);
    // Left on, these would reset and hide the dialog at the last card, before the print is
    // recorded and the file finished.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setMinimumDuration(0);
    connect(m_progress, &QProgressDialog::canceled, this, &PrintJob::cancel);
    m_progress->show();
}

PrintJob::~PrintJob() {
    // The dialog belongs to the game's window and may be gone already; the QPointer is null then.
    if (m_progress) m_progress->deleteLater();
}

PrintJob* PrintJob::running(game::Game* game) {
    for (PrintJob* job : game->findChildren<PrintJob*>(QString(), Qt::FindDirectChildrenOnly))
        if (job->m_writer) return job;
    return nullptr;
}

void PrintJob::writeSlice() {
    const bool more = m_writer->writePage();
    if (m_progress) m_progress->setValue(m_writer->cardsWritten());
    if (more) return;
    const int count = m_writer->count();
    const QString path = QFileInfo(m_writer->path()).absoluteFilePath();
    const QString series = m_writer->series();
    // Cards the folder has no record of could never be checked, so they are not put in place.
    const PrintRecord print = recordPrint(series, count);
    if (!print.stored)
        return end(QStringLiteral("印刷したことを %1 に記録できないため、\n"
                                  "印刷を取り消しました。ファイルは作っていません。")
                       .arg(extras::iniPath()));
    if (!m_writer->finish()) {
        forgetPrint(print);
        return end(m_writer->error());
    }
    end(QStringLiteral("カード %1 枚（シリーズ %2）を「%3」に保存しました。")
            .arg(count)
            .arg(series, path));
}

void PrintJob::cancel() {
    // The job may have ended already, and must not end twice.
    if (!m_writer) return;
    end(QStringLiteral("印刷を取り消しました。ファイルは作っていません。"));
}

void PrintJob::end(const QString& message) {
    // Stopped before the writer goes, as writeSlice uses the writer without a check.
    m_slices.setMode(Timer::Off);
    m_writer.reset();
    if (m_progress) {
        m_progress->disconnect(this);
        m_progress->hide();
    }
    dialogs().message(message, {});
    // Not a plain delete, as this runs inside a call from the job's own timer or from the dialog's
    // signal.
    deleteLater();
}

}  // namespace cards
