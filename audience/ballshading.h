#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <array>
#include <vector>

#include "audience/workers.h"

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
    // Lays the part within (in the square's own pixels) of the ball in colour onto target, where
    // the square's corner is at corner. Beside the disc and through its rim the square shows
    // ground, one pixel wide, a shade for each row, whose row groundTop is the square's first.
    void lay(QImage& target, const QPoint& corner, const QRegion& within, const QColor& colour,
             const QImage& ground, int groundTop, Workers& workers);
    // The disc's pixels, as a few bands, in the square's own pixels.
    const QRegion& disc() const { return m_disc; }
    qint64 bytes() const;

private:
    struct Rim {
        int x;
        uchar cover;  // how much of the pixel the disc covers
        uchar shine;
    };
    // The highlight changes slowly across the disc: a row inside it is a few runs of one shade.
    struct Run {
        int x;
        quint16 length;
        uchar shine;
    };
    struct Row {
        int left = 0;    // the first pixel inside the disc
        int right = -1;  // the last
        std::vector<Run> runs;
        std::vector<Rim> rim;
    };

    void layRows(quint32* first, qsizetype stride, const quint32* ground, qsizetype groundStride,
                 const QRect& part, const std::array<quint32, 256>& shade, quint32 rgb) const;

    static constexpr int kBandRows = 64;
    int m_diameter = 0;
    std::vector<Row> m_rows;
    QRegion m_disc;
};

}  // namespace audience
