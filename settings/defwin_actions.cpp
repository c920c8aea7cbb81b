#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <limits>

#include "mainwin/captions.h"
#include "mainwin/mainwin.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/listbox.h"
#include "platform/picture.h"
#include "platform/shapes.h"
#include "platform/sound.h"
#include "platform/statictext.h"
#include "platform/text.h"
#include "settings/defwin.h"

namespace {

// The refusal message in apply spells out the same limits and must change with them.
constexpr int kLowestMax = 1, kHighestMax = 9999;

// The number read from the text moved by step, kept within int.
QString stepped(const QString& number, int step) {
    // The sum is made in 64 bits, so stepping up from 2147483647 stays there and does not
    // overflow. The range of the setting itself is checked in apply.
    const qint64 moved = qint64(text::val(number)) + step;
    return text::str(int(std::clamp<qint64>(moved, std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max())));
}

// The settings window can be opened from the menu at any moment: a spin, a pause of the
// continuous draw or a prize draw still running ends before a new game, or it would settle into
// the new game. An introduction goes on with the first prize of the rebuilt catalogue.
void endWhatRuns(MainWin& w) {
    w.sTimer.setMode(Timer::Off);
    w.autoTimer.setMode(Timer::Off);
    if (w.findtimer.mode() != Timer::Off) w.finishPrizeDraw();
    w.btnset(true);
}

QString imagesChild(const QString& name) {
    return files::child(files::appChild(QStringLiteral("images")), name);
}

}  // namespace

void DefWin::set(int keepGame) {
    if (!apply()) return;
    if (keepGame == 0) resetGame();
    MainWin* w = mainWin();
    emit w->stateChanged();
    w->redraw();
    w->savedef();
    close();
}

bool DefWin::apply() {
    const int highest = text::val(cmax->text());
    if (highest < kLowestMax || highest > kHighestMax) {
        dialogs().message(QStringLiteral("出現最大数は1〜9999の間で設定してください。"), {});
        return false;
    }
    // Nothing is stored before this point, so a refusal cannot leave half the settings changed.
    // The tick boxes, font, picture and colour are absent because their handlers have already
    // passed them on.
    MainWin* w = mainWin();
    w->max = highest;
    for (int i = 0; i < 3; ++i) w->sName[i] = sName[i]->text();
    // Taken from the row's text, not its index: row 3 stores 6.
    w->yoko = text::val(yokolist->currentText());
    w->sousa[0] = sousa[0]->currentIndex();
    w->sousa[1] = sousa[1]->currentIndex();
    w->sousa[2] = kan[1]->value();
    w->sousa[12] = kan[0]->value();
    w->terop = terop->text();
    return true;
}

void DefWin::resetGame() {
    MainWin* w = mainWin();
    endWhatRuns(*w);
    w->p.fill(0);
    w->clist->deleteAllRows();
    w->cls();
    w->opent.setMode(Timer::Multiple);
    w->startBtn->setText(caption::gameStart);
    w->startBtn->setEnabled(true);
    w->autoBox->setChecked(false);
    w->ktext->setText({});
    w->sentakuBtn->setEnabled(false);
    w->loadk();
    emit w->newGame();
    emit w->stateChanged();
}

void DefWin::PushButton1_Action() {
    set(0);
}

// Values waiting for apply are dropped, but changes that acted at once stay in force in the main
// window.
void DefWin::PushButton2_Action() {
    close();
}

void DefWin::PushButton3_Action() {
    set(1);
}

// From 9998 one step reaches 9999 and the next does nothing.
void DefWin::LittleArrows1_Up() {
    if (cmax->text() != QStringLiteral("9999")) cmax->setText(stepped(cmax->text(), 1));
}

void DefWin::LittleArrows1_Down() {
    if (cmax->text() != QStringLiteral("1")) cmax->setText(stepped(cmax->text(), -1));
}

void DefWin::fontlist_Change() {
    if (fontlist->currentIndex() < 0) return;
    MainWin* w = mainWin();
    w->setNumberFont(fontlist->currentData().toString());
    w->textsizeSet();
}

void DefWin::imglist_Change() {
    if (imglist->currentIndex() < 0) return;
    MainWin* w = mainWin();
    w->backimg = imglist->currentText();
    w->setimgDisp();
}

void DefWin::bunreilist_Change() {
    // Row 0 is the prompt, never a message.
    if (bunreilist->currentIndex() <= 0) return;
    terop->setText(bunreilist->currentText());
    // Going back to the prompt lets the same message be picked twice running. It calls this
    // handler again, which returns at the test above.
    bunreilist->setCurrentIndex(0);
}

void DefWin::sget_Action(int index) {
    // The sounds are looked up in the sound folder by name, so the chooser starts there.
    const QString sounds = files::appChild(QStringLiteral("sound"));
    const QString chosen =
        dialogs().openFile(files::isFolder(sounds) ? sounds : files::appFolder());
    // An empty path means the chooser was cancelled; the old sound and its name stay.
    if (chosen.isEmpty()) return;
    MainWin* w = mainWin();
    // Music stops before the sound it may be playing is replaced in msound.
    w->musicplay(false);
    // Just the file name is kept, because loadSounds joins it to the sound folder at the next
    // start; the sound opened now uses the full path.
    const QString name = QFileInfo(chosen).fileName();
    sName[index]->setText(name);
    w->sName[index] = name;
    w->msound[index] = openSound(chosen);
}

void DefWin::sousa_Change(int index) {
    // Only the prize choice shows at once, by hiding or showing its buttons; the other popup waits
    // for apply.
    if (index != 0) return;
    const bool shown = sousa[0]->currentIndex() != 2;
    MainWin* w = mainWin();
    for (QPushButton* button : {w->sentakuBtn, w->kkakuBtn, w->shokaiBtn})
        button->setVisible(shown);
}

void DefWin::bcolor_MouseDown() {
    // The colour goes in as the chooser's starting point and comes back as the choice; a cancelled
    // chooser changes nothing.
    QColor colour = bcolor->fillColor();
    if (!dialogs().chooseColor(QStringLiteral("背景色を選択"), colour)) return;
    bcolor->setFillColor(colour);
    mainWin()->setBackColor(colour);
}

void DefWin::hasback_Action() {
    const bool on = hasback->isChecked();
    MainWin* w = mainWin();
    w->setUsesBackColor(on);
    // This flag has to be kept in step here, because savedef refreshes the colour and full-screen
    // entries of sousa but not this one.
    w->sousa[3] = on ? 1 : 0;
    if (!on) w->redraw();
}

void DefWin::imgcheck_Action() {
    MainWin* w = mainWin();
    if (imgcheck->isChecked()) {
        w->sousa[7] = 1;
        w->result->setBackdrop(openPicture(imagesChild(imglist->currentText())));
    } else {
        w->sousa[7] = 0;
        w->result->setBackdrop({});
    }
}

// The flags occupy sousa[8] to sousa[10]. Music, index 2, also starts or stops at once, while the
// two effects just have their flag stored.
void DefWin::soundBtn_Action(int index) {
    const bool on = soundBtn[index]->isChecked();
    MainWin* w = mainWin();
    w->sousa[8 + index] = on ? 1 : 0;
    if (index == 2) w->musicplay(on);
}

// sousa[11] is not set here, as savedef reads the mode from the main window.
void DefWin::fullscr_Action() {
    const bool on = fullscr->isChecked();
    MainWin* w = mainWin();
    w->setFullScreenMode(on);
    w->setMenuBarVisible(!on);
}
