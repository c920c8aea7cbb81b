#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <map>
#include <optional>

// Drawing on a canvas's own surface. The font, size and fore colour stay set between calls.
class Graphics {
public:
    explicit Graphics(QImage& surface);

    QColor foreColor() const { return m_fore; }
    void setForeColor(const QColor& colour) { m_fore = colour; }
    QString textFont() const { return m_font.family(); }
    void setTextFont(const QString& family);
    int textSize() const { return m_font.pixelSize(); }
    void setTextSize(int pixels);

    double textWidth(const QString& s) const;
    double textHeight() const;
    void drawString(const QString& s, double x, double baseline);
    void fillOval(int x, int y, int width, int height);
    void drawOval(int x, int y, int width, int height);
    void clearRect(int x, int y, int width, int height);
    // The source rectangle of picture, scaled into the destination; a null picture draws nothing.
    void drawPicture(const QImage& picture, int x, int y, int width, int height, int sx, int sy,
                     int sw, int sh);

    // Ends the painter so the surface can be shown or read.
    void flush();

private:
    QPainter& painter();
    // A board draws hundreds of alike discs at a time: each oval is drawn once and then copied,
    // which is many times quicker than filling its curve again.
    void drawOvalPicture(bool filled, int x, int y, int width, int height);
    QImage ovalPicture(bool filled, int width, int height) const;
    struct OvalKey {
        QRgb colour;
        int width;
        int height;
        bool filled;
        auto operator<=>(const OvalKey&) const = default;
    };
    static constexpr size_t kKeptOvals = 512;
    std::map<OvalKey, QImage> m_ovals;

    QImage& m_surface;
    std::optional<QPainter> m_painter;
    QColor m_fore = Qt::black;
    QFont m_font;
};
