/*
 * Chooses one installed Japanese family and builds fonts on it. osaka() uses the family directly,
 * while useJapaneseApplicationFont() puts it into the application font, which systemFont() reads,
 * so systemFont() follows only after that call. shrinkToFit() stands apart and works on the font a
 * control already has.
 */
#include "platform/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

// Worked out on the first call and kept, so the QApplication must exist by then. The first listed
// name that is installed wins; with none, the application font's family of that moment stays.
QString japaneseFamily() {
    static const QString family = [] {
        // The installed families as they are: asking for each name would also resolve it as an
        // alias, a font match apiece.
        const QStringList installed = QFontDatabase::families();
        for (const char* name : {"Noto Sans CJK JP", "Noto Sans JP", "IPAGothic", "TakaoGothic",
                                 "Yu Gothic UI", "Meiryo"})
            if (installed.contains(QLatin1String(name), Qt::CaseInsensitive)) return QString(name);
        return QApplication::font().family();
    }();
    return family;
}

QFont osaka(int pixels) {
    QFont font(japaneseFamily());
    font.setPixelSize(pixels);
    return font;
}

void useJapaneseApplicationFont() {
    QFont font = QApplication::font();
    font.setFamily(japaneseFamily());
    QApplication::setFont(font);
}

QFont systemFont(int pixels) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    return font;
}

void shrinkToFit(QWidget* control, const QString& text, bool wrap, int reserved) {
    QFont font = control->font();
    const QRect box(0, 0, std::max(control->width() - reserved, 1), control->height());
    // The smallest size tried is 8, kept even if the text still overflows. A font sized in points
    // reports -1 and keeps its size.
    for (int pixels = font.pixelSize(); pixels > 7; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        const QSize needed = wrap ? metrics.boundingRect(box, Qt::TextWordWrap, text).size()
                                  : QSize(metrics.horizontalAdvance(text), metrics.height());
        if (needed.width() <= box.width() && needed.height() <= box.height()) break;
    }
    control->setFont(font);
}
