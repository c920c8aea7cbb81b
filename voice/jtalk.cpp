#include "voice/jtalk.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <cmath>

namespace voice::jtalk {

namespace {

const QString kVoiceType = QStringLiteral("*.htsvoice");

// Open JTalk's speed at the fastest rate; the slowest is its inverse.
constexpr double kFastest = 1.5;

QList<Voice> voicesIn(const QString& folder, QDirIterator::IteratorFlags flags) {
    QList<Voice> found;
    QDirIterator files(folder, {kVoiceType}, QDir::Files, flags);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        if (file.isFile()) found << Voice{file.completeBaseName(), file.filePath()};
    }
    // A directory is read in no fixed order; sorting by path keeps the first voice, which is the
    // default, the same from run to run.
    std::sort(found.begin(), found.end(),
              [](const Voice& a, const Voice& b) { return a.path < b.path; });
    return found;
}

}  // namespace

Layout debianLayout(const QString& root) {
    return {root, QStringLiteral("usr/bin/open_jtalk"),
            QStringLiteral("var/lib/mecab/dic/open-jtalk/naist-jdic"),
            QStringLiteral("usr/share/hts-voice")};
}

Layout besideProgram(const QString& folder) {
    return {folder, QStringLiteral("open_jtalk.exe"), QStringLiteral("open_jtalk/dic"),
            QStringLiteral("open_jtalk/voice")};
}

std::optional<Install> find(const Layout& layout) {
    const QDir top(layout.root);
    const QFileInfo program(top.filePath(layout.program));
    const QFileInfo dictionary(top.filePath(layout.dictionary));
    if (!program.isFile() || !program.isExecutable() || !dictionary.isDir()) return std::nullopt;
    return Install{program.filePath(), dictionary.filePath()};
}

QList<Voice> voices(const Layout& layout, const QString& hostFolder) {
    QList<Voice> offered =
        voicesIn(QDir(layout.root).filePath(layout.voices), QDirIterator::Subdirectories);
    offered << voicesIn(hostFolder, QDirIterator::NoIteratorFlags);
    return offered;
}

QStringList arguments(const Install& install, const QString& voice, double rate,
                      const QString& wav) {
    // Rate 0 gives speed 1, rate 1 gives 1.5 and rate -1 gives 0.667; rates outside that range are
    // clamped.
    const double speed = std::pow(kFastest, std::clamp(rate, -1.0, 1.0));
    return {QStringLiteral("-x"),  install.dictionary,
            QStringLiteral("-m"),  voice,
            QStringLiteral("-r"),  QString::number(speed, 'f', 3),
            QStringLiteral("-ow"), wav};
}

}  // namespace voice::jtalk
