#include <QDir>
#include <QPushButton>
#include <algorithm>
#include <limits>

#include "mainwin/mainwin.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace {

const QString kSettingsFile = QStringLiteral("def.txt");
const QString kSoundFolder = QStringLiteral("sound");
// max, terop, the number font, backimg, sName(0) to sName(2) and yoko come before the sousa lines.
constexpr int kHeadLines = 8;
constexpr int kLines = 29;
// The longest text the settings window's fields hold, so that whatever was saved comes back whole;
// a longer line is a damaged file.
constexpr int kLongestValue = 32767;

// A line past the end of the file reads as empty.
QString lineAt(const QStringList& lines, int index) {
    return index < lines.size() ? lines.at(index) : QString();
}

// The longest countdown that still ends a spin within a minute: its ticks start at the by-hand
// pace of 50 ms and each lasts 8 ms longer than the one before.
constexpr int longestStopCount() {
    int ticks = 0;
    for (int total = 0; total + 50 + 8 * ticks <= 60000; ++ticks) total += 50 + 8 * ticks;
    return ticks;
}

// The longest pause of the continuous draw, in steps of 500 ms, that a timer's period can hold.
constexpr int kLongestInterval = std::numeric_limits<int>::max() / 500;

// Keeps hand-edited or damaged values away from the draw, the board and the drawn marks;
// every other value is kept as the file holds it.
void limitSettings(MainWin& w) {
    if (w.max < 1) w.max = 75;
    w.max = std::min(w.max, 9999);
    if (w.yoko < 3 || w.yoko > 8) w.yoko = 6;
    auto& s = w.sousa;
    if (s[0] < 0 || s[0] > 2) s[0] = 0;
    if (s[1] < 0 || s[1] > 1) s[1] = 0;
    if (s[2] < 3) s[2] = 12;
    s[2] = std::min(s[2], longestStopCount());
    for (int i : {4, 5, 6}) s[i] = std::clamp(s[i], 0, 255);
    s[12] = std::clamp(s[12], 0, kLongestInterval);
}

void loadSounds(MainWin& w) {
    const QString folder = files::appChild(kSoundFolder);
    for (int i = 0; i < 3; ++i) w.msound[i] = openSound(files::child(folder, w.sName[i]));
}

void applySettings(MainWin& w) {
    const auto& s = w.sousa;
    if (s[0] == 2)
        for (QPushButton* button : {w.sentakuBtn, w.kkakuBtn, w.shokaiBtn}) button->hide();
    w.setUsesBackColor(s[3] == 1);
    w.setBackColor(QColor(s[4], s[5], s[6]));
    w.setFullScreenMode(s[11] == 1);
    w.setMenuBarVisible(s[11] == 0);
}

QString saveFailure(files::WriteFault fault, const QString& path) {
    QString reason;
    switch (fault) {
        case files::WriteFault::NotAFile:
            reason = QStringLiteral("def.txt が通常のファイルではありません");
            break;
        case files::WriteFault::NotAllowed:
            reason = QStringLiteral("書き込みが許可されていません");
            break;
        case files::WriteFault::DiskFull:
            reason = QStringLiteral("ディスクに空きがありません");
            break;
        default:
            reason = QStringLiteral("書き込みに失敗しました");
            break;
    }
    return QStringLiteral("設定を保存できませんでした：") + reason + '\n' +
           QDir::toNativeSeparators(path);
}

}  // namespace

void MainWin::loaddef() {
    const QString path = files::appChild(kSettingsFile);
    files::removeLeftoverSaves(path);
    QStringList lines;
    if (!files::readFirstLines(path, lines, kLines, kLongestValue)) {
        max = 75;
        yoko = 6;
        terop = QStringLiteral("Lets BINGO");
        backimg.clear();
        sousa[2] = 12;
        return;
    }
    max = text::val(lineAt(lines, 0));
    terop = lineAt(lines, 1);
    setNumberFont(lineAt(lines, 2));
    backimg = lineAt(lines, 3);
    for (int i = 0; i < 3; ++i) sName[i] = lineAt(lines, 4 + i);
    yoko = text::val(lineAt(lines, 7));
    const bool endsAfterHead = lines.size() <= kHeadLines;
    if (endsAfterHead)
        sousa[2] = 12;
    else
        for (int i = 0; i < int(sousa.size()); ++i)
            sousa[i] = text::val(lineAt(lines, kHeadLines + i));
    limitSettings(*this);
    loadSounds(*this);
    if (endsAfterHead)
        setBackColor(Qt::white);
    else
        applySettings(*this);
}

void MainWin::savedef() {
    QStringList lines{text::str(max), terop,    numberFont(), backimg,
                      sName[0],       sName[1], sName[2],     text::str(yoko)};
    const QColor colour = backColor();
    sousa[4] = colour.red();
    sousa[5] = colour.green();
    sousa[6] = colour.blue();
    sousa[11] = isFullScreenMode() ? 1 : 0;
    for (int value : sousa) lines << text::str(value);
    // A save that fails keeps the old file and the game goes on; the operator hears of it once,
    // until a save succeeds again.
    const QString path = files::appChild(kSettingsFile);
    files::WriteFault fault;
    const bool saved = files::writeLines(path, lines, &fault);
    if (!saved && !m_saveFailing) dialogs().notice(saveFailure(fault, path));
    m_saveFailing = !saved;
}
