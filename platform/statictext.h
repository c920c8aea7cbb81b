#pragma once

#include <QLabel>

// A label whose text may break lines with a carriage return, as the prize texts do.
class StaticText : public QLabel {
    Q_OBJECT
public:
    explicit StaticText(QWidget* parent = nullptr) : QLabel(parent) {}
    QString text() const { return m_text; }
    void setText(const QString& text);
    void setTextColor(const QColor& colour);
    int textSize() const { return font().pixelSize(); }
    void setTextSize(int pixels);
    // A thin edge of this colour round every letter, so light text reads on a light ground too.
    void setEdgeColor(const QColor& colour);

signals:
    // The text, its colour or its size changed.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_edge;
};
