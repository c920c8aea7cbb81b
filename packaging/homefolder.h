#pragma once

#include <QString>
#include <QStringList>

// Where Korimbo keeps its prizes, sounds, pictures and settings. A program installed on the system
// (bin/ with share/korimbo/ beside it) cannot write beside itself: it keeps them in ~/Korimbo,
// laid out from the installed samples on first start. So does a program the Windows installer put
// in place, marked by installed.txt beside it, in Documents\Korimbo. Everywhere else the folder
// is the program's own, as a build folder or a portable folder has always been.
namespace packaging {

// The installed samples (<prefix>/share/korimbo) of a program in <prefix>/bin, or the program's
// own folder when the installer marked it; empty elsewhere.
QString installedSamples(const QString& programFolder);

struct FolderChoice {
    QString folder;
    QString samples;  // where to lay the samples in from, or empty
};
// The folder named by --folder DIR (or --folder=DIR), else the home folder's Korimbo for an
// installed program (home is Documents on Windows), else the program's folder.
FolderChoice chooseFolder(const QStringList& arguments, const QString& programFolder,
                          const QString& home);

// Makes the folder and copies in each sample folder (item, sound, images) it does not have yet,
// never over the host's own files; a folder given the sample sounds and no settings yet gets a
// def.txt that chooses them. False when the folder cannot be made.
bool layOut(const FolderChoice& choice);

}  // namespace packaging
