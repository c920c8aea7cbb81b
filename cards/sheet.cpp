#include "cards/sheet.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>

#include "cards/face.h"
#include "platform/files.h"

namespace cards {

namespace {

// The page is laid out in tenths of a millimetre.
constexpr int kPageWidth = 2100;
constexpr int kPageHeight = 2970;
constexpr int kCardsAPage = 4;
constexpr int kCardMargin = 80;
constexpr int kMarkLength = 60;

// Slots run left to right, then down: slot 3 is column 1 of row 1, so its quarter starts at (1050,
// 1485).
QRectF quarter(int slot) {
    const double width = kPageWidth / 2.0;
    const double height = kPageHeight / 2.0;
    return {(slot % 2) * width, (slot / 2) * height, width, height};
}

QString notWritable(const QString& path) {
    return QStringLiteral("「%1」に書き込めません。保存する場所を確かめてください。")
        .arg(QFileInfo(path).absoluteFilePath());
}

// A device, a pipe, a link or a file with a second name is never written through or replaced.
QString notOwnFile(const QString& path) {
    const QFileInfo found(path);
    // A regular file that is still not one of its own has another name: a hard link.
    if (found.isFile() && !found.isSymLink())
        return QStringLiteral(
                   "「%1」はハードリンクでほかの名前も持つファイルのため書き込めません。"
                   "別の名前を選んでください。")
            .arg(found.absoluteFilePath());
    return QStringLiteral(
               "「%1」は通常のファイルではないため書き込めません。別の名前を選んでください。")
        .arg(found.absoluteFilePath());
}

}  // namespace

SheetWriter::SheetWriter(const QString& path, const QString& series, const QString& message,
                         int count)
    : m_path(path), m_series(series), m_message(message), m_count(count), m_file(path) {}

// Taken down from the top of the stack: the painter paints on the writer, which writes into
// m_file, so each goes before the one it uses.
SheetWriter::~SheetWriter() {
    // The painter writes its last bytes into the file that is then thrown away.
    m_painter.reset();
    m_writer.reset();
    m_file.cancelWriting();
}

bool SheetWriter::open() {
    if (!files::isOwnFileOrNew(m_path)) {
        m_error = notOwnFile(m_path);
        return false;
    }
    if (!m_file.open(QIODevice::WriteOnly)) {
        m_error = notWritable(m_path);
        return false;
    }
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setTitle(QStringLiteral("BINGO カード %1").arg(m_series));
    m_writer->setCreator(QStringLiteral("Korimbo"));
    m_writer->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // 254 dots per inch make one dot a tenth of a millimetre (25.4 mm / 254), the same unit as the
    // page constants.
    m_writer->setResolution(254);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get())) {
        m_error = notWritable(m_path);
        return false;
    }
    return true;
}

bool SheetWriter::writePage() {
    // The first page is there once the painter has begun, so only later pages are asked for.
    if (m_next > 1) m_writer->newPage();
    m_painter->setWindow(0, 0, kPageWidth, kPageHeight);
    paintCutMarks();
    // m_next moves on with the slot, so the last page may stay partly empty: with 6 cards, page
    // two fills slots 0 and 1, m_next reaches 7 and the return value is false.
    for (int slot = 0; slot < kCardsAPage && m_next <= m_count; ++slot, ++m_next) {
        // The margin comes off all four sides, leaving 890 by 1325 of each 1050 by 1485 quarter.
        const QRectF area =
            quarter(slot).adjusted(kCardMargin, kCardMargin, -kCardMargin, -kCardMargin);
        paintCard(*m_painter, area, deal(m_series, m_next), {m_next, m_series, m_message});
    }
    return m_next <= m_count;
}

void SheetWriter::paintCutMarks() {
    QPainter& painter = *m_painter;
    painter.setPen(QPen(Qt::gray, 3));
    const double midX = kPageWidth / 2.0;
    const double midY = kPageHeight / 2.0;
    painter.drawLine(QPointF(midX, 0), QPointF(midX, kMarkLength));
    painter.drawLine(QPointF(midX, kPageHeight - kMarkLength), QPointF(midX, kPageHeight));
    painter.drawLine(QPointF(0, midY), QPointF(kMarkLength, midY));
    painter.drawLine(QPointF(kPageWidth - kMarkLength, midY), QPointF(kPageWidth, midY));
    // These two strokes cross at the centre, where the four cards meet; the four before them mark
    // the cuts at the paper's edges.
    painter.drawLine(QPointF(midX - kMarkLength, midY), QPointF(midX + kMarkLength, midY));
    painter.drawLine(QPointF(midX, midY - kMarkLength), QPointF(midX, midY + kMarkLength));
}

bool SheetWriter::finish() {
    // Ending the painter completes the PDF in m_file, so it has to come before the commit.
    if (!m_painter->end()) {
        m_error = notWritable(m_path);
        return false;
    }
    // The pages took a while: what was put at the path meanwhile is refused as well.
    if (!files::isOwnFileOrNew(m_path)) {
        m_error = notOwnFile(m_path);
        return false;
    }
    if (!m_file.commit()) {
        m_error = notWritable(m_path);
        return false;
    }
    return true;
}

QString writeSheets(const QString& path, const QString& series, const QString& message, int count) {
    SheetWriter writer(path, series, message, count);
    if (!writer.open()) return writer.error();
    while (writer.writePage()) {
    }
    return writer.finish() ? QString() : writer.error();
}

}  // namespace cards
