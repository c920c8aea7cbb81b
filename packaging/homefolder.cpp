#include "packaging/homefolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/files.h"
#include "platform/fonts.h"

namespace packaging {

namespace {

const QStringList kSampleFolders = {QStringLiteral("item"), QStringLiteral("sound"),
                                    QStringLiteral("images")};

QString folderArgument(const QStringList& arguments) {
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--folder") && i + 1 < arguments.size())
            return arguments[i + 1];
        if (arguments[i].startsWith(QLatin1String("--folder=")))
            return arguments[i].mid(int(qstrlen("--folder=")));
    }
    return {};
}

// Copies every file below from into to, which does not exist yet.
bool copyTree(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    bool whole = true;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + '/' + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir())
            whole &= QDir().mkpath(target);
        else
            whole &= QFile::copy(path, target);
    }
    return whole;
}

// A fresh start's settings, as the program saves them, with the sample drum roll for numbers and
// the roulette for prizes chosen and switched on where the sound folder holds them.
QStringList sampleSettings(const QString& folder) {
    const QString sounds = folder + QStringLiteral("/sound/");
    const auto sample = [&](const char* name) {
        const QString file = QString::fromUtf8(name);
        return QFileInfo(sounds + file).isFile() ? file : QString();
    };
    const QString numberSound = sample("ドラムロール.wav");
    const QString prizeSound = sample("ルーレット.wav");
    QStringList lines{QStringLiteral("75"),
                      QStringLiteral("Lets BINGO"),
                      japaneseFamily(),
                      QString(),
                      numberSound,
                      prizeSound,
                      QString(),
                      QStringLiteral("6")};
    QList<int> operating(21, 0);
    operating[2] = 12;
    operating[4] = operating[5] = operating[6] = 255;
    operating[8] = numberSound.isEmpty() ? 0 : 1;
    operating[9] = prizeSound.isEmpty() ? 0 : 1;
    for (const int value : operating) lines << QString::number(value);
    return lines;
}

// A folder that has just been given the sample sounds and has no settings yet starts with them
// chosen; settings already there, or a link in their place, are never touched.
void layOutSettings(const QString& folder) {
    const QString path = folder + QStringLiteral("/def.txt");
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) return;
    files::writeLines(path, sampleSettings(folder));
}

}  // namespace

QString installedSamples(const QString& programFolder) {
    if (QFileInfo(programFolder + QStringLiteral("/installed.txt")).isFile())
        return QFileInfo(programFolder + QStringLiteral("/item")).isDir() ? programFolder
                                                                          : QString();
    const QDir program(programFolder);
    if (program.dirName() != QLatin1String("bin")) return {};
    const QString samples = QDir::cleanPath(programFolder + QStringLiteral("/../share/korimbo"));
    return QFileInfo(samples + QStringLiteral("/item")).isDir() ? samples : QString();
}

FolderChoice chooseFolder(const QStringList& arguments, const QString& programFolder,
                          const QString& home) {
    const QString samples = installedSamples(programFolder);
    const QString named = folderArgument(arguments);
    if (!named.isEmpty()) return {QDir(named).absolutePath(), samples};
    if (!samples.isEmpty()) return {home + QStringLiteral("/Korimbo"), samples};
    return {programFolder, {}};
}

bool layOut(const FolderChoice& choice) {
    if (!QDir().mkpath(choice.folder)) return false;
    if (choice.samples.isEmpty()) return true;
    bool whole = true;
    bool soundsLaidOut = false;
    for (const QString& name : kSampleFolders) {
        const QString target = choice.folder + '/' + name;
        // The host's own folder, even an emptied one, is never filled again.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) continue;
        whole &= copyTree(choice.samples + '/' + name, target);
        soundsLaidOut |= name == QLatin1String("sound");
    }
    if (soundsLaidOut) layOutSettings(choice.folder);
    return whole;
}

}  // namespace packaging
