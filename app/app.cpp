/*
 * Builds the Qt application with its icon and Qt's Japanese texts, and keeps the objects the whole
 * program shares: the file type list, the menu bar, the picture and the sound. Each of these sits
 * in a function-local static and is built when first asked for. The constructor, kete() and jan()
 * go through ensureMedia first, because a ":/media/" path resolves only once the resources are
 * registered. The menu bar and the sound can go away and be built again by the next call; the
 * picture stays until the program ends.
 */
#include "app/app.h"

#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTranslator>

#include "platform/sound.h"

// The media live in the core library, whose resources must be registered by hand.
static void ensureMedia() {
    // The static initialiser runs the registration once, however often the function is called. The
    // function has to stay outside any namespace, as Q_INIT_RESOURCE declares a global function
    // that would otherwise not be found at link time.
    static const bool registered = [] {
        Q_INIT_RESOURCE(media);
        return true;
    }();
    Q_UNUSED(registered);
}

App::App(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Korimbo"));
    ensureMedia();
    setWindowIcon(QIcon(QStringLiteral(":/media/windowicon.png")));
    speakJapanese(*this);
}

void speakJapanese(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    // installTranslator takes no ownership, so the application is the parent and the translator
    // lives as long as it does. When the texts cannot be loaded Qt keeps its built-in ones.
    if (translator->load(QStringLiteral("qt_ja"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
    else
        delete translator;
}

namespace {
QVector<App::FileType>& registeredTypes() {
    static QVector<App::FileType> types;
    return types;
}
}  // namespace

void App::registerFileType(const QString& name, const QString& creator, const QString& type) {
    // Duplicates are not looked for. Growing the vector may move its entries, so a reference to
    // one entry must not be kept across this call.
    registeredTypes().push_back({name, creator, type});
}

const QVector<App::FileType>& App::fileTypes() {
    return registeredTypes();
}

void App::registerFileTypes() {
    // A second call adds nothing, and neither does a first one when some other type has been
    // registered before.
    if (!registeredTypes().isEmpty()) return;
    registerFileType(QStringLiteral("text"), QStringLiteral("R*ch"), QStringLiteral("TEXT"));
    registerFileType(QStringLiteral("special/any"), QStringLiteral("????"), QStringLiteral("????"));
}

MenuBar1::MenuBar1() {
    FileMenu = addMenu(QStringLiteral("ファイル"));
    FileQuit = FileMenu->addAction(QStringLiteral("終了"));
    FileQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    FileQuit->setShortcutContext(Qt::ApplicationShortcut);
    // On macOS the roles move this entry and the preferences entry into the application menu.
    FileQuit->setMenuRole(QAction::QuitRole);
    prefmenu = FileMenu->addAction(QStringLiteral("環境設定..."));
    prefmenu->setMenuRole(QAction::PreferencesRole);

    EditMenu = addMenu(QStringLiteral("編集"));
    EditUndo = EditMenu->addAction(QStringLiteral("取り消し"));
    EditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EditMenu->addSeparator();
    EditCut = EditMenu->addAction(QStringLiteral("カット"));
    EditCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    EditCopy = EditMenu->addAction(QStringLiteral("コピー"));
    EditCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    EditPaste = EditMenu->addAction(QStringLiteral("ペースト"));
    EditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    EditClear = EditMenu->addAction(QStringLiteral("クリア"));

    // The edit commands act on whichever text field has the focus, in any window.
    for (QAction* action : {EditUndo, EditCut, EditCopy, EditPaste, EditClear})
        action->setShortcutContext(Qt::ApplicationShortcut);
    // Closing the windows, rather than quitting outright, sends each a close event, in which it
    // can save its state or refuse.
    connect(FileQuit, &QAction::triggered, qApp, &QApplication::closeAllWindows);
    connect(EditUndo, &QAction::triggered, this,
            [this] { editFocused([](QLineEdit* e) { e->undo(); }); });
    connect(EditCut, &QAction::triggered, this,
            [this] { editFocused([](QLineEdit* e) { e->cut(); }); });
    connect(EditCopy, &QAction::triggered, this,
            [this] { editFocused([](QLineEdit* e) { e->copy(); }); });
    connect(EditPaste, &QAction::triggered, this,
            [this] { editFocused([](QLineEdit* e) { e->paste(); }); });
    connect(EditClear, &QAction::triggered, this,
            [this] { editFocused([](QLineEdit* e) { e->del(); }); });
}

void MenuBar1::editFocused(void (*command)(QLineEdit*)) {
    // With no focus, or with the focus on another kind of widget, the cast gives null and the
    // command is dropped.
    if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) command(field);
}

MenuBar1* menuBar1() {
    static QPointer<MenuBar1> bar;
    // The bar is made without a parent; a window that takes it as its child also deletes it. The
    // QPointer then turns null and the next call builds a new bar, so callers should ask again
    // rather than keep the pointer.
    if (!bar) bar = new MenuBar1;
    return bar;
}

const QImage& kete() {
    ensureMedia();
    static const QImage picture = [] {
        QImage image(QStringLiteral(":/media/kete.png"));
        image = image.convertToFormat(QImage::Format_ARGB32);
        // White parts of the artwork are drawn transparent.
        for (int y = 0; y < image.height(); ++y) {
            // The cast needs the 32-bit format set above. The test below ignores alpha and takes
            // pure white alone: 0xFFFFFFFF becomes 0, while 0xFFFEFFFF stays as it is.
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = qRgba(0, 0, 0, 0);
        }
        return image;
    }();
    return picture;
}

namespace {
std::unique_ptr<Sound>& janSlot() {
    static std::unique_ptr<Sound> sound;
    return sound;
}
}  // namespace

Sound* jan() {
    ensureMedia();
    // The slot keeps ownership and callers get a plain pointer. If opening gives null, that null
    // is returned and the next call tries again.
    if (!janSlot()) janSlot() = openSound(QStringLiteral(":/media/jan.wav"));
    return janSlot().get();
}

void releaseMedia() {
    // Pointers handed out by jan() dangle from here on; a later jan() opens the sound anew.
    janSlot().reset();
}
