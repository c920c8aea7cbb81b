#include "packaging/homefolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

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
    for (const QString& name : kSampleFolders) {
        const QString target = choice.folder + '/' + name;
        // The host's own folder, even an emptied one, is never filled again.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) continue;
        whole &= copyTree(choice.samples + '/' + name, target);
    }
    return whole;
}

}  // namespace packaging
