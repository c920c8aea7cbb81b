#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "app/app.h"
#include "extras/hub.h"
#include "mainwin/mainwin.h"
#include "tests/support/extras.h"
#include "tests/support/fixture.h"

namespace {

// Texts that are copied as they were given, whatever the rules below say.
const QStringList kGiven{QStringLiteral("前回のゲーム（%1個抽選済み）を続けますか？")};

// The Japanese texts the extras show: every string in their sources that holds kana or kanji
// (the marks and brackets around them belong to other scripts too),
// comments left out.
QStringList extrasTexts() {
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3041}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"));
    QStringList texts;
    for (const char* folder : {"extras", "journal", "audience", "voice", "cards", "keys", "guests",
                               "online", "pages", "packaging"}) {
        QDirIterator it(QStringLiteral(KORIMBO_SOURCE "/") + folder,
                        {"*.cpp", "*.h", "*.html", "*.js"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly)) continue;
            for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
                if (line.trimmed().startsWith(QLatin1String("//"))) continue;
                QRegularExpressionMatchIterator found = literal.globalMatch(line);
                while (found.hasNext()) {
                    const QString text = found.next().captured(1);
                    if (text.contains(japanese) && !kGiven.contains(text)) texts << text;
                }
            }
        }
    }
    return texts;
}

}  // namespace

class TestWording : public QObject {
    Q_OBJECT
private slots:
    void menuKeysAreSpelledRight();
    void extrasSpeakWithOneVoice_data();
    void extrasSpeakWithOneVoice();
};

void TestWording::menuKeysAreSpelledRight() {
    // Over Qt's own Japanese, loaded first as the program's start loads it, the ゲーム menu spells
    // Ctrl+Backspace rightly, for every window's menu; every other text keeps Qt's Japanese.
    speakJapanese(*qApp);
    for (int window = 0; window < 2; ++window) {
        Fixture f;
        MainWin* w = f.open();
        QAction* takeBack =
            hubOf(w).addAction("取り消し", QKeySequence(Qt::CTRL | Qt::Key_Backspace));
        QCOMPARE(takeBack->shortcut().toString(QKeySequence::NativeText),
                 QString("Ctrl+Backspace"));
        QCOMPARE(QKeySequence(Qt::Key_PageDown).toString(QKeySequence::NativeText),
                 QString("PgDown"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("キャンセル"));
    }
}

void TestWording::extrasSpeakWithOneVoice_data() {
    QTest::addColumn<QString>("fault");
    const QString kana = QStringLiteral("[\\x{3041}-\\x{30FF}\\x{4E00}-\\x{9FFF}]");
    QTest::newRow("the highest number is 出現最大数, as in the settings window")
        << QStringLiteral("(?<!出現)最大(数|番号)");
    QTest::newRow("a colon after Japanese is full width") << kana + "[）」]?:";
    QTest::newRow("a number and the Japanese beside it stand a space apart")
        << QStringLiteral("(%[0-9]|[0-9])") + kana + "|" + kana + "(%[0-9]|[0-9])";
    QTest::newRow("no parentheses inside parentheses") << QStringLiteral("（[^）]*（");
    QTest::newRow("a file is saved, not written") << QStringLiteral("書きました");
    QTest::newRow("the hall's screen is 観客用画面, as the ゲーム menu says")
        << QStringLiteral("会場の画面");
    QTest::newRow("a claim is answered with a 回答, as 未回答 says") << QStringLiteral("返事");
    QTest::newRow("a draw's place is 番目, as the draw history says") << QStringLiteral("個目");
}

void TestWording::extrasSpeakWithOneVoice() {
    // The extras speak one Japanese: 出現最大数 for the highest number, full-width colons, a space
    // between a number and the Japanese around it, no nested parentheses, 保存しました for a
    // file, the program's own words for its screens, answers and draws; only texts given word
    // for word keep their own form.
    QFETCH(QString, fault);
    const QRegularExpression faulty(fault);
    QStringList faults;
    for (const QString& text : extrasTexts())
        if (text.contains(faulty)) faults << text;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TestWording)
#include "test_wording.moc"
