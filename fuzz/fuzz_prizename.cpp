// Puts one file of any name into the item folder, rebuilds the catalogue and checks the row the
// name gives; then draws and introduces that prize, which must both come to an end.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzzhost.h"
#include "mainwin/mainwin.h"
#include "platform/listbox.h"
#include "platform/statictext.h"

namespace {

QByteArray picture() {
    static const QByteArray png = fuzzhost::read("prize.png");
    return png;
}

// Names that are not UTF-8 do not survive Qt's own removal, so the folder is emptied byte-wise.
void emptyItemFolder(const QByteArray& folder) {
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..") continue;
            const QByteArray where = folder + '/' + name;
            if (::unlink(where.constData()) != 0) ::rmdir(where.constData());
        }
        ::closedir(dir);
    }
}

bool placeFile(const QByteArray& name) {
    const QByteArray folder = QFile::encodeName(fuzzhost::path("item"));
    QDir().mkpath(fuzzhost::path("item"));
    emptyItemFolder(folder);
    const QByteArray where = folder + '/' + name;
    const int fd = ::open(where.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool whole =
        ::write(fd, picture().constData(), size_t(picture().size())) == picture().size();
    ::close(fd);
    return whole;
}

// The row the name gives: the prize before the first "_", the count between the first and the
// second "_" of the part before the first ".", and the name itself.
void checkRow(MainWin* w, const QString& name) {
    if (name.startsWith('.')) {
        if (w->klist->rowCount() != 0) abort();
        return;
    }
    const QString stem = name.section('.', 0, 0);
    if (w->klist->rowCount() != 1 || w->klist->cell(0, 0) != name.section('_', 0, 0) ||
        w->klist->cell(0, 1) != stem.section('_', 1, 1) || w->klist->cell(0, 2) != name)
        abort();
}

void drawAndIntroduce(MainWin* w) {
    fuzzhost::newGame();
    w->kehinselect();
    fuzzhost::advance(3200);
    if (w->findtimer.mode() != Timer::Off) abort();
    w->loadk();
    w->shokaiBtn->click();
    fuzzhost::advance(1200);
    if (w->no->isHidden()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzhost::start(argc, argv);
    QImage image(28, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(fuzzhost::path("prize.png"), "PNG");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray name(reinterpret_cast<const char*>(data), qsizetype(size));
    if (name.isEmpty() || name.size() > 255 || name.contains('/') || name.contains('\0') ||
        name == "." || name == "..")
        return 0;
    if (!placeFile(name)) return 0;
    MainWin* w = fuzzhost::window();
    w->loadk();
    const QStringList listed =
        QDir(fuzzhost::path("item"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Qt does not list a name that is not UTF-8; such a file is no prize.
    if (listed.size() > 1 || (listed.isEmpty() && w->klist->rowCount() != 0)) abort();
    if (!listed.isEmpty()) checkRow(w, listed.first());
    if (w->klist->rowCount() == 1) drawAndIntroduce(w);
    return 0;
}
