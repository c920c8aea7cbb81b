/*
 * Shows a window with a list of prizes and a reduced picture of the selected one. keihinWin hands
 * out the window that exists or builds one, and Open then fills it through setitem from the main
 * window's klist, so the main window must be there first. A change of the selection leads to
 * itemlist_Change, which loads and draws the picture.
 */
#include "prizes/keihinwin.h"

#include <QHeaderView>
#include <QPointer>
#include <QPushButton>

#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/geometry.h"
#include "platform/listbox.h"
#include "platform/statictext.h"
#include "prizes/prizeface.h"

namespace {

// The QPointer turns null by itself once the window is deleted, which tells keihinWin to build a
// new one.
QPointer<KeihinWin>& sharedKeihinWin() {
    static QPointer<KeihinWin> window;
    return window;
}

}  // namespace

KeihinWin* keihinWin() {
    if (!sharedKeihinWin()) {
        sharedKeihinWin() = new KeihinWin;
        // Runs for a new window only, so asking for one that is already open leaves its rows as
        // they are.
        sharedKeihinWin()->Open();
    }
    return sharedKeihinWin();
}

KeihinWin::KeihinWin() {
    // Closing must delete the window: otherwise the shared pointer would stay set and the old rows
    // would come back at the next opening.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("景品確認"));
    setFixedSize(349, 273);
    createControls();
    // A window of its own would otherwise keep the application running after the game closes.
    connect(mainWin(), &QObject::destroyed, this, &QWidget::close);
}

void KeihinWin::createControls() {
    itemlist = new Listbox(3, this);
    itemlist->setFont(osaka(10));
    itemlist->setHeading(
        {QStringLiteral("品名"), QStringLiteral("数"), QStringLiteral("ファイル名")});
    place(itemlist, 137, 14, 197, 236);
    // The style's minimum section would widen the narrow count column.
    itemlist->header()->setMinimumSectionSize(0);
    // The file name column gets no width, yet it has to be filled, since itemlist_Change finds the
    // picture through it.
    itemlist->setColumnWidths(QStringLiteral("*,30,0"));
    itemlist->setColumnAlignment(1, Qt::AlignHCenter);
    connect(itemlist, &Listbox::change, this, &KeihinWin::itemlist_Change);

    itemimg = new Canvas(this);
    place(itemimg, 9, 14, 116, 80);

    moji = new StaticText(this);
    moji->setFont(osaka(10));
    moji->setWordWrap(true);
    moji->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    moji->setText(
        QStringLiteral("＊景品画像は、ファイル名＝景品名_個数.jpg、"
                       "サイズ＝280×200　とし、「item」フォルダーへ。"));
    place(moji, 9, 101, 116, 61);

    PushButton2 = new QPushButton(QStringLiteral("閉じる"), this);
    PushButton2->setFont(osaka(12));
    place(PushButton2, 20, 230, 100, 20);
    connect(PushButton2, &QPushButton::clicked, this, &KeihinWin::PushButton2_Action);
}

void KeihinWin::Open() {
    setitem();
}

void KeihinWin::setitem() {
    // Emptying the list first keeps a second call from doubling the rows and lets index i match
    // the row just added.
    itemlist->deleteAllRows();
    const Listbox* klist = mainWin()->klist;
    for (int i = 0; i <= klist->rowCount() - 1; ++i) {
        itemlist->addRow({});
        for (int j = 0; j <= 2; ++j) itemlist->setCell(i, j, klist->cell(i, j));
    }
}

void KeihinWin::itemlist_Change() {
    const int row = itemlist->listIndex();
    // With no row selected there is no file to look up, and the picture already drawn stays.
    if (row == -1) return;
    const QString folder = files::appChild(QStringLiteral("item"));
    const QImage face =
        prize::face(files::child(folder, itemlist->cell(row, 2)), itemlist->cell(row, 0));
    // The prize's picture area, reduced; a smaller picture is stretched to fill it, so nothing of
    // the prize shown before stays beside it.
    Graphics& g = itemimg->graphics();
    if (prize::coversArea(face)) g.clearRect(0, 0, itemimg->width(), itemimg->height());
    // Width and height are scaled separately to fill the canvas, so a face of 280 × 200 is drawn
    // at 116 × 80, very slightly narrowed.
    g.drawPicture(face, 0, 0, itemimg->width(), itemimg->height(), 0, 0, face.width(),
                  face.height());
}

void KeihinWin::PushButton2_Action() {
    close();
}

void MainWin::kkakuBtn_Action() {
    KeihinWin* window = keihinWin();
    window->show();
    window->raise();
    window->activateWindow();
    keihinWin()->itemlist->setListIndex(0);
}
