#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Open JTalk as Debian installs it: the program with its dictionary, and the voices it speaks with.
namespace voice::jtalk {

struct Install {
    QString program;
    QString dictionary;
};

struct Voice {
    QString name;
    QString path;
};

// The program and its dictionary under root ("/" in the program); nothing when either is missing.
std::optional<Install> find(const QString& root);

// The voices under root's /usr/share/hts-voice, then any .htsvoice file of the host's folder, by
// the name of their file.
QList<Voice> voices(const QString& root, const QString& hostFolder);

// The program's arguments to speak the text of its standard input with voice at rate (-1 slow to
// 1 fast) into the WAV file at wav.
QStringList arguments(const Install& install, const QString& voice, double rate,
                      const QString& wav);

}  // namespace voice::jtalk
