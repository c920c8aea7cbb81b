#pragma once

#include <QApplication>
#include <QMenuBar>
#include <QString>
#include <QVector>

// The application object. Its only extra is the list of file types registered at start-up.
class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);

    struct FileType {
        QString name;
        QString creator;
        QString type;
    };
    static void registerFileType(const QString& name, const QString& creator, const QString& type);
    static const QVector<FileType>& fileTypes();
    // The two file types of start-up: text files and any file.
    static void registerFileTypes();
};

// The one menu bar, shared by the application and the main window.
class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    MenuBar1();

    QMenu* FileMenu;
    QAction* FileQuit;
    QAction* prefmenu;
    QMenu* EditMenu;
    QAction* EditUndo;
    QAction* EditCut;
    QAction* EditCopy;
    QAction* EditPaste;
    QAction* EditClear;

private:
    void editFocused(void (*command)(class QLineEdit*));
};

// Built on first use.
MenuBar1* menuBar1();

// Qt's own dialogs and buttons (the colour picker, the file chooser, OK) speak Japanese too.
void speakJapanese(QCoreApplication& app);

// The built-in media: the picture shown and the sound played when a prize is decided.
const QImage& kete();
class Sound;
Sound* jan();
// Lets go of the sound before its back end does (at shutdown, and between tests).
void releaseMedia();
