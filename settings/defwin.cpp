#include "settings/defwin.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <vector>

#include "mainwin/mainwin.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/geometry.h"
#include "platform/shapes.h"
#include "platform/statictext.h"
#include "platform/text.h"

namespace {

// The guarded pointer turns null by itself when the window is destroyed, so defWin and hasDefWin
// cannot be handed a dangling one. It is returned by reference because defWin and closeEvent
// assign to it.
QPointer<DefWin>& sharedDefWin() {
    static QPointer<DefWin> window;
    return window;
}

const QColor kHeading(0x00, 0x00, 0xFF);

// The parent owns the label and deletes it; the pointers DefWin keeps in moji are for access, not
// ownership. The same holds for the other make functions.
StaticText* makeLabel(QWidget* parent, const QString& text, int pixels = 12) {
    auto* label = new StaticText(parent);
    label->setFont(osaka(pixels));
    label->setText(text);
    return label;
}

StaticText* makeHeading(QWidget* parent, const QString& text) {
    StaticText* label = makeLabel(parent, text);
    label->setTextColor(kHeading);
    return label;
}

// Word wrap set here is also read by fitTexts, which passes it to shrinkToFit with the text.
StaticText* makeNote(QWidget* parent, const QString& text) {
    StaticText* label = makeLabel(parent, text, 10);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLineEdit* makeField(QWidget* parent, const QString& text = {}) {
    auto* field = new QLineEdit(text, parent);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);
    return field;
}

QComboBox* makePopup(QWidget* parent, const QStringList& rows = {}) {
    auto* popup = new QComboBox(parent);
    popup->addItems(rows);
    return popup;
}

// The range goes in before the value, because a slider forces its value into whatever range it has
// at that moment.
QSlider* makeSlider(QWidget* parent, int minimum, int maximum, int value) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    return slider;
}

// Every label and check box keeps its whole text inside its place, whatever the font, and a few
// pixels clear of the control beside it (the font heading touches its popup).
void fitTexts(DefWin& window) {
    // Unused indices of moji stay null from the array's initialiser, hence the test before each
    // label.
    for (StaticText* label : window.moji)
        if (label) shrinkToFit(label, label->QLabel::text(), label->wordWrap(), 4);
    for (QCheckBox* box : {window.fullscr, window.imgcheck, window.hasback, window.soundBtn[0],
                           window.soundBtn[1], window.soundBtn[2]}) {
        // What the size hint adds to the bare text is the tick box and its spacing, which the text
        // cannot use. With a hint of 120 pixels and a text of 96, for example, 24 are set aside.
        const int mark =
            box->sizeHint().width() - box->fontMetrics().horizontalAdvance(box->text());
        shrinkToFit(box, box->text(), false, mark);
    }
}

// A popup row for a stored choice; a value that names no row shows the first, the default.
int choiceRow(const QComboBox* popup, int value) {
    // With the three rows of sousa[0], the values 0 to 2 pass through, while -1 or 3 gives row 0.
    return value >= 0 && value < popup->count() ? value : 0;
}

}  // namespace

// The pointer is stored before Open runs, so a call to defWin made meanwhile finds this window and
// does not create a second. The window is returned without being shown or filled; defWinshow does
// both.
DefWin* defWin() {
    if (!sharedDefWin()) {
        sharedDefWin() = new DefWin;
        sharedDefWin()->Open();
    }
    return sharedDefWin();
}

bool hasDefWin() {
    return !sharedDefWin().isNull();
}

DefWin::DefWin() : QWidget(nullptr, Qt::Dialog) {
    // Closing deletes the window, and with it every control. It has no parent to delete it, which
    // is why the main window's destruction is tied to close below.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("設定画面"));
    setFixedSize(316, 596);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE6));
    setPalette(palette);
    setFont(osaka(12));
    createControls();
    fitTexts(*this);
    // This must come before connectHandlers. The first name added to the empty popup becomes its
    // current row, and a connected fontlist_Change would write that name into the main window as
    // the number font.
    fontlist_Open();
    connectHandlers();
    // The window only edits the main window's settings, so it goes when the main window goes.
    connect(mainWin(), &QObject::destroyed, this, &QWidget::close);
}

// Places are fixed pixels inside the 316 by 596 window, so a moved or enlarged control needs its
// neighbours checked by hand. The moji indices do not follow the order on screen, and the popups'
// first rows become current here without effect because no handler is connected yet.
void DefWin::createControls() {
    moji[0] = makeHeading(this, QStringLiteral("1.出現最大数"));
    place(moji[0], 20, 14, 81, 22);
    cmax = makeField(this, QStringLiteral("75"));
    place(cmax, 100, 14, 45, 23);
    LittleArrows1 = new LittleArrows(this);
    place(LittleArrows1, 149, 14, 13, 23);
    moji[2] =
        makeNote(this, QStringLiteral("1〜9999の間で設定できます。\r通常のビンゴカードは75です。"));
    place(moji[2], 168, 14, 137, 31);

    moji[13] = makeHeading(this, QStringLiteral("2.結果表示横"));
    place(moji[13], 20, 48, 82, 22);
    // The rows must stay consecutive from 3: fill finds the row as the number minus 3, while apply
    // reads the number back from the row's text.
    yokolist = makePopup(this, {"3", "4", "5", "6", "7", "8"});
    place(yokolist, 100, 49, 53, 19);
    moji[14] = makeNote(this, QStringLiteral("結果表示部の横数が変更できます。"));
    place(moji[14], 165, 48, 120, 31);

    moji[1] = makeHeading(this, QStringLiteral("3.フォント選択"));
    place(moji[1], 20, 80, 82, 20);
    fontlist = makePopup(this);
    place(fontlist, 99, 80, 196, 20);

    moji[3] = makeHeading(this, QStringLiteral("4.オープニングメッセージ"));
    place(moji[3], 20, 113, 138, 20);
    // Rows 1 to 9 are copied word for word into terop by bunreilist_Change, so a change of wording
    // here changes the message itself.
    bunreilist = makePopup(
        this, {"文例選択", "おめでとうございます！", "盛り上がっていきましょう！",
               "豪華景品が当たる！", "いつもお世話になっております", "世界平和のために",
               "メリークリスマス！", "誕生日おめでとう！", "ご結婚おめでとう！", "年末吉例大感謝"});
    place(bunreilist, 201, 112, 94, 20);
    terop = makeField(this);
    place(terop, 25, 140, 270, 23);

    moji[4] = makeHeading(this, QStringLiteral("5.表示設定"));
    place(moji[4], 20, 170, 91, 21);
    fullscr = new QCheckBox(QStringLiteral("フルスクリーン"), this);
    place(fullscr, 20, 195, 93, 20);
    imgcheck = new QCheckBox(QStringLiteral("画像："), this);
    place(imgcheck, 20, 220, 54, 20);
    // Left empty here; Open adds the picture names once the window is constructed.
    imglist = makePopup(this);
    place(imglist, 98, 218, 195, 20);
    moji[6] =
        makeNote(this, QStringLiteral("＊「images」フォルダーに画像を入れると選択できます。"));
    place(moji[6], 37, 244, 240, 16);
    hasback = new QCheckBox(QStringLiteral("背景色："), this);
    place(hasback, 20, 268, 66, 20);
    bcolor = new Rectangle(this);
    bcolor->setFillColor(Qt::white);
    place(bcolor, 98, 266, 36, 24);
    moji[17] = makeNote(
        this,
        QStringLiteral("＊メタルに戻すには、チェックをはずし、設定後アプリを再起動してください。"));
    place(moji[17], 143, 265, 162, 33);

    moji[9] = makeHeading(this, QStringLiteral("6.サウンド（soundフォルダーより選択）"));
    place(moji[9], 20, 300, 273, 20);
    // One index ties a sound's controls together: 0 is the number effect, 1 the prize effect and 2
    // the music. It also selects the main window's sName and msound and the flag at sousa[8 + i],
    // so the order cannot change alone.
    const std::array<QString, 3> soundCaptions = {QStringLiteral("効果音(番号)："),
                                                  QStringLiteral("効果音(景品)："),
                                                  QStringLiteral("音楽：")};
    const std::array<int, 3> checkTop = {323, 350, 376}, checkWidth = {96, 96, 69};
    const std::array<int, 3> fieldTop = {322, 349, 376}, fieldHeight = {20, 21, 20};
    const std::array<int, 3> buttonTop = {320, 348, 376};
    for (int i = 0; i < 3; ++i) {
        soundBtn[i] = new QCheckBox(soundCaptions[i], this);
        place(soundBtn[i], 20, checkTop[i], checkWidth[i], 20);
        sName[i] = makeField(this);
        place(sName[i], 121, fieldTop[i], 113, fieldHeight[i]);
        sget[i] = new QPushButton(QStringLiteral("選択"), this);
        place(sget[i], 241, buttonTop[i], 54, 20);
    }

    moji[5] = makeHeading(this, QStringLiteral("7.操作設定"));
    place(moji[5], 20, 407, 104, 20);
    moji[7] = makeLabel(this, QStringLiteral("景品紹介："));
    place(moji[7], 25, 432, 67, 20);
    // The row number is what gets stored, and row 2 is the one that hides the prize buttons in
    // sousa_Change. Reordering the rows would change the meaning of saved settings.
    sousa[0] = makePopup(
        this, {"景品紹介＞連続表示", "景品紹介＞１件づつクリック", "景品機能を使用しない"});
    place(sousa[0], 104, 432, 189, 20);
    moji[15] = makeLabel(this, QStringLiteral("番号選択："));
    place(moji[15], 31, 461, 61, 20);
    sousa[1] = makePopup(this, {"自動ストップ", "スタート→ストップ"});
    place(sousa[1], 104, 460, 189, 19);
    moji[16] = makeLabel(this, QStringLiteral("ストップするまでの間隔"));
    place(moji[16], 38, 488, 121, 20);
    moji[8] = makeLabel(this, QStringLiteral("3"));
    place(moji[8], 173, 487, 16, 21);
    // The two sliders cross over in the stored settings: kan[1] belongs to sousa[2] and kan[0] to
    // sousa[12].
    kan[1] = makeSlider(this, 3, 30, 10);
    place(kan[1], 185, 492, 92, 16);
    moji[10] = makeLabel(this, QStringLiteral("30"));
    place(moji[10], 281, 488, 16, 20);
    moji[19] = makeLabel(this, QStringLiteral("連続選択時の間隔"));
    place(moji[19], 38, 513, 121, 20);
    moji[20] = makeLabel(this, QStringLiteral("1"));
    place(moji[20], 172, 512, 16, 21);
    kan[0] = makeSlider(this, 1, 5, 1);
    place(kan[0], 185, 517, 92, 16);
    moji[21] = makeLabel(this, QStringLiteral("5"));
    place(moji[21], 281, 513, 16, 20);

    // From left to right the buttons close without applying, apply and continue the game, and
    // apply and start a new game.
    PushButton2 = new QPushButton(QStringLiteral("閉じる"), this);
    place(PushButton2, 19, 556, 82, 20);
    PushButton3 = new QPushButton(QStringLiteral("設定(継続)"), this);
    place(PushButton3, 110, 556, 90, 20);
    PushButton1 = new QPushButton(QStringLiteral("設定(初期化)"), this);
    place(PushButton1, 207, 556, 90, 20);
}

void DefWin::connectHandlers() {
    connect(PushButton1, &QPushButton::clicked, this, &DefWin::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &DefWin::PushButton2_Action);
    connect(PushButton3, &QPushButton::clicked, this, &DefWin::PushButton3_Action);
    connect(LittleArrows1, &LittleArrows::up, this, &DefWin::LittleArrows1_Up);
    connect(LittleArrows1, &LittleArrows::down, this, &DefWin::LittleArrows1_Down);
    connect(fontlist, &QComboBox::currentIndexChanged, this, &DefWin::fontlist_Change);
    connect(imglist, &QComboBox::currentIndexChanged, this, &DefWin::imglist_Change);
    connect(bunreilist, &QComboBox::currentIndexChanged, this, &DefWin::bunreilist_Change);
    connect(bcolor, &Rectangle::mouseDown, this, &DefWin::bcolor_MouseDown);
    // toggled also fires when code sets the box, not just on a click, so fill has to silence the
    // boxes before setting them.
    connect(hasback, &QCheckBox::toggled, this, &DefWin::hasback_Action);
    connect(imgcheck, &QCheckBox::toggled, this, &DefWin::imgcheck_Action);
    connect(fullscr, &QCheckBox::toggled, this, &DefWin::fullscr_Action);
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value, since the loop variable is gone by the time the button
        // is clicked.
        connect(sget[i], &QPushButton::clicked, this, [this, i] { sget_Action(i); });
        connect(soundBtn[i], &QCheckBox::toggled, this, [this, i] { soundBtn_Action(i); });
    }
    for (int i = 0; i < 2; ++i)
        connect(sousa[i], &QComboBox::currentIndexChanged, this, [this, i] { sousa_Change(i); });
}

void DefWin::fontlist_Open() {
    const QString current = mainWin()->numberFont();
    const QStringList names = dialogs().fontNames();
    // A font the settings name but this computer lacks is shown by its name, not as another.
    if (!current.isEmpty() && !names.contains(current))
        fontlist->addItem(QStringLiteral("%1（この PC にありません）").arg(current), current);
    int remembered = 0;
    for (const QString& name : names) {
        fontlist->addItem(name, name);
        if (name == current) remembered = fontlist->count() - 1;
    }
    fontlist->setCurrentIndex(remembered);
}

void DefWin::Open() {
    // A fresh list selects nothing, so the picture in force stays until one is chosen.
    const QSignalBlocker quiet(imglist);
    for (const files::Entry& entry : files::list(files::appChild(QStringLiteral("images"))))
        if (!entry.folder && entry.visible) imglist->addItem(entry.name);
    // The first row added became current by itself, so the selection has to be cleared after the
    // loop.
    imglist->setCurrentIndex(-1);
}

// Each way of closing passes through here, be it a button, set or the main window's destruction.
// The comparison with this keeps an older window from clearing the pointer to a newer one.
void DefWin::closeEvent(QCloseEvent* event) {
    // The next request makes a fresh window, even before this one is deleted.
    if (sharedDefWin() == this) sharedDefWin() = nullptr;
    event->accept();
}

// The font popup and the sample messages are not touched: fontlist_Open has already chosen the
// font's row, and bunreilist returns to its prompt by itself.
void DefWin::fill() {
    // Values shown here are the ones in force: the controls stay quiet so no handler acts on them.
    std::vector<QSignalBlocker> quiet;
    // The controls are direct children of the window, so this list reaches them. The blockers live
    // in the vector until the function returns, and only then do signals flow again.
    quiet.reserve(children().size());
    for (QObject* control : children()) quiet.emplace_back(control);

    MainWin* w = mainWin();
    cmax->setText(text::str(w->max));
    terop->setText(w->terop);
    // A width of 6 gives row 3, whose text is "6"; 2 would be held at row 0 and 9 at row 5.
    yokolist->setCurrentIndex(std::clamp(w->yoko - 3, 0, yokolist->count() - 1));
    for (int i = 0; i < 3; ++i) sName[i]->setText(w->sName[i]);
    // When no row carries the stored name the selection is left as it was, which in a fresh window
    // means none.
    for (int row = 0; row < imglist->count(); ++row)
        if (imglist->itemText(row) == w->backimg) imglist->setCurrentIndex(row);
    for (int i = 0; i < 2; ++i) sousa[i]->setCurrentIndex(choiceRow(sousa[i], w->sousa[i]));
    // The slider holds the value within 3 to 30, so a stored 40 shows as 30, and applying then
    // stores 30.
    kan[1]->setValue(w->sousa[2]);
    bcolor->setFillColor(w->backColor());
    hasback->setChecked(w->usesBackColor());
    fullscr->setChecked(w->isFullScreenMode());
    imgcheck->setChecked(w->sousa[7] == 1);
    for (int i = 0; i < 3; ++i) soundBtn[i]->setChecked(w->sousa[8 + i] == 1);
    kan[0]->setValue(w->sousa[12]);
}

// On a window already open this brings it to the front and fills it again, so edits not yet
// applied give way to the values in force.
void MainWin::defWinshow() {
    autoBox->setChecked(false);
    DefWin* window = defWin();
    window->show();
    window->raise();
    window->activateWindow();
    window->fill();
}
