#include "platform/statictext.h"

void StaticText::setText(const QString& text) {
    m_text = text;
    QString shown = text;
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    QLabel::setText(shown);
    emit changed();
}

void StaticText::setTextColor(const QColor& colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
    emit changed();
}

void StaticText::setTextSize(int pixels) {
    QFont font = this->font();
    font.setPixelSize(std::max(pixels, 1));
    setFont(font);
    emit changed();
}
