#pragma once

#include <QImage>
#include <QString>
#include <vector>

// The pictures that ship with Korimbo, drawn from shapes and lettering.
namespace artwork {

// The banner shown above the ball when a prize is decided; white is its transparent colour.
QImage kete();
// The same banner for the hall screen, eight times as large, with its own transparency: it is
// scaled down to the ball there, however large the screen.
QImage hallBanner();

// The application icon, 256 × 256 with a transparent background.
QImage icon();

struct Prize {
    QString fileName;
    QImage picture;
};
// The sample prizes, 280 × 200 each, named "prize name_quantity.jpg".
std::vector<Prize> prizes();

struct Backdrop {
    QString fileName;
    QImage picture;
};
// Quiet pictures for behind the board, 335 × 803.
std::vector<Backdrop> backdrops();

}  // namespace artwork
