#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <functional>
#include <vector>

// The ball's coloured disc with its highlight, laid straight into the picture it shows on. The
// colour changes at every spin tick, so what does not depend on it is worked out once per size:
// inside the disc a pixel is the highlight plus the colour at the weight the highlight leaves
// it; only the few pixels of the rim show the ground through.
namespace audience {

class BallShading {
public:
    // Prepares a ball of the given diameter in pixels.
    void prepare(int diameter);
    int diameter() const { return m_diameter; }
    // Lays the ball in colour into target with its square's corner at corner. ground gives the
    // colour of row y of the square's ground, which the ground is made of, row by row.
    void lay(QImage& target, const QPoint& corner, const QColor& colour,
             const std::function<QRgb(int)>& ground) const;
    // The disc's pixels, as a few bands, in the square's own pixels.
    const QRegion& disc() const { return m_disc; }
    qint64 bytes() const { return qint64(m_shine.size()); }

private:
    struct Rim {
        int x;
        uchar cover;  // how much of the pixel the disc covers
        uchar shine;
    };
    struct Row {
        int left = 0;    // the first pixel inside the disc
        int right = -1;  // the last
        std::vector<Rim> rim;
    };

    int m_diameter = 0;
    std::vector<uchar> m_shine;  // the highlight's opacity inside the disc
    std::vector<Row> m_rows;
    QRegion m_disc;
};

}  // namespace audience
