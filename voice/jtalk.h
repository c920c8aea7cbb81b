#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Open JTalk as Debian installs it, or as the Windows build ships it beside the program: the
// program with its dictionary, and the voices it speaks with.
namespace voice::jtalk {

// Where an install keeps the program, its dictionary and its folder of voices, under root.
struct Layout {
    QString root;
    QString program;
    QString dictionary;
    QString voices;
};

// Debian's packages' layout under root ("/" in the program).
Layout debianLayout(const QString& root);
// The Windows build's: open_jtalk.exe beside korimbo.exe in folder, with open_jtalk\dic and
// open_jtalk\voice.
Layout besideProgram(const QString& folder);
// This system's.
Layout systemLayout();

struct Install {
    QString program;
    QString dictionary;
};

struct Voice {
    QString name;
    QString path;
};

// The program and its dictionary where layout has them; nothing when either is missing.
std::optional<Install> find(const Layout& layout);

// The voices in layout's folder of voices and its subfolders, then any .htsvoice file of the
// host's folder, by the name of their file.
QList<Voice> voices(const Layout& layout, const QString& hostFolder);

// The program's arguments to speak the text of its standard input with voice at rate (-1 slow to
// 1 fast) into the WAV file at wav.
QStringList arguments(const Install& install, const QString& voice, double rate,
                      const QString& wav);

}  // namespace voice::jtalk
