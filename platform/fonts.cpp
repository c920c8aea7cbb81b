#include "platform/fonts.h"

#include <QApplication>
#include <QFontDatabase>

QString japaneseFamily() {
    static const QString family = [] {
        for (const char* name : {"Noto Sans CJK JP", "Noto Sans JP", "IPAGothic", "TakaoGothic"})
            if (QFontDatabase::hasFamily(name)) return QString(name);
        return QApplication::font().family();
    }();
    return family;
}

QFont osaka(int pixels) {
    QFont font(japaneseFamily());
    font.setPixelSize(pixels);
    return font;
}

QFont systemFont(int pixels) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    return font;
}
