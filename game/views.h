#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

// What the extras read of the game: plain values, copied out, never the core's widgets.
namespace game {

// A drawn number with the ball colour it settled in.
struct Drawn {
    int number = 0;
    QColor colour;
    bool operator==(const Drawn&) const = default;
};

// A prize of the catalogue with the pieces still in stock.
struct Prize {
    QString name;
    int left = 0;
    QString file;  // the picture's name in the item folder
};

// The prize the last prize draw settled on.
struct Won {
    QString name;
    int left = 0;
};

// A piece of text the ball shows, where and how the main window shows it.
struct Label {
    QString text;  // lines broken by a carriage return
    QRect rect;    // in the ball's own coordinates
    QFont font;
    QColor colour;
    QColor edge;  // round every letter; invalid for none
};

// The ball at one moment, in its own coordinates (its top left corner is 0, 0).
struct Ball {
    QSize size;
    QColor colour;
    Label number;
    bool numberShown = true;  // the introduction hides the number
    Label prizeText;
    QRect pictureRect;
    QImage picture;  // the prize picture area as shown: its backdrop with the drawing over it
    // The file of the prize last shown in the picture area, at its full path; empty before any.
    QString pictureFile;
    QRect bannerRect;
    bool banner = false;  // the 大当たり banner
};

// The board: its background picture, its discs and, over them, the number check.
struct Board {
    QImage backdrop;
    QSize size;
    QString font;
    int textSize = 1;
    int columns = 6;
    QColor digitEdge;  // round the white digits of every disc
    struct Disc {
        QString number;
        QColor fill;
    };
    std::vector<Disc> discs;
    std::vector<Disc> checked;
};

// The window's look.
struct Look {
    bool usesColour = false;  // a plain background colour instead of the metal
    QColor colour;
    QString numberFont;
    bool operator==(const Look&) const = default;
};

// The ball as the guests' screens show it: its number or letter (empty while the introduction
// hides it), its colour, and the prize text with a line each for the prize's name and what is
// left of it.
struct ShownBall {
    QString text;
    QColor colour;
    QString prize;
    // While the opening message plays, its text and the length of a step instead: a screen that
    // follows from afar plays it itself rather than hear every step.
    std::optional<QString> opening;
    int openingStepMs = 0;
};

}  // namespace game
