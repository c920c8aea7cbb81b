#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <map>
#include <optional>
#include <tuple>

class QWidget;

// A clear picture that covers the widget pixel for pixel at its screen's pixel ratio, drawn on
// in the widget's own pixels.
QImage clearPictureFor(const QWidget& widget);
// Whether the picture covers the widget so (one for an empty widget always does).
bool coversPixelForPixel(const QImage& picture, const QWidget& widget);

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
    // The text in the fore colour with a thin edge of the edge colour round every letter.
    void drawEdgedString(const QString& s, double x, double baseline, const QColor& edge);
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
    struct OvalKey {
        QRgb colour;
        int width;
        int height;
        bool filled;
        double ratio;
        // Where the oval starts within its first device pixel: at a ratio such as 1.25 the same
        // oval falls differently on the pixels from one cell to the next.
        double phaseX;
        double phaseY;
        auto operator<=>(const OvalKey&) const = default;
    };
    QImage ovalPicture(const OvalKey& key) const;
    static constexpr size_t kKeptOvals = 512;
    std::map<OvalKey, QImage> m_ovals;
    // The board's numbers come back at every redraw: each edged text is drawn once, then copied.
    struct EdgedText {
        QImage picture;
        QPointF offset;  // of the picture's corner from the baseline origin
    };
    EdgedText edgedText(const QString& s, const QColor& edge, double ratio) const;
    struct TextKey {
        QString text;
        QString font;
        QRgb fore;
        QRgb edge;
        double ratio;
        bool operator<(const TextKey& other) const {
            return std::tie(text, font, fore, edge, ratio) <
                   std::tie(other.text, other.font, other.fore, other.edge, other.ratio);
        }
    };
    static constexpr size_t kKeptTexts = 512;
    std::map<TextKey, EdgedText> m_texts;

    QImage& m_surface;
    std::optional<QPainter> m_painter;
    QColor m_fore = Qt::black;
    QFont m_font;
};
