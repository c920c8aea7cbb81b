#include "cards/commandline.h"

#include <QGuiApplication>
#include <QMap>
#include <QSet>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <optional>

#include "cards/card.h"
#include "cards/columns.h"
#include "cards/face.h"
#include "cards/series.h"
#include "cards/sheet.h"
#include "cards/verdict.h"
#include "extras/extrasettings.h"
#include "packaging/homefolder.h"
#include "platform/files.h"
#include "platform/windowless.h"

namespace cards {

namespace {

// wantsCardJob spells the first two again as plain literals, so a renamed option has to change in
// both places.
const QString kPrint = QStringLiteral("--print-cards");
const QString kCheck = QStringLiteral("--check-card");
const QString kSeries = QStringLiteral("--series");
const QString kDrawn = QStringLiteral("--drawn");
const QString kFolder = QStringLiteral("--folder");
const QString kPattern = QStringLiteral("--pattern");

// Holds the sentence for the operator without the "korimbo: " prefix, which cardJob puts before
// it.
struct BadArguments {
    QString why;
};

// The options after the job's own, each with its value.
QMap<QString, QString> options(const QStringList& rest, const QStringList& known) {
    QMap<QString, QString> found;
    // Names stand at even places and values after them: "--series A1 --drawn 5" is read at 0 and
    // 2. A value is not looked at here, even when it looks like an option.
    for (int i = 0; i < rest.size(); i += 2) {
        const QString& name = rest[i];
        if (!known.contains(name))
            throw BadArguments{QStringLiteral("知らない引数です：%1").arg(name)};
        if (found.contains(name)) throw BadArguments{QStringLiteral("%1 が二度あります").arg(name)};
        if (i + 1 >= rest.size())
            throw BadArguments{QStringLiteral("%1 の値がありません").arg(name)};
        found[name] = rest[i + 1];
    }
    return found;
}

QString codeOf(const QString& typed) {
    // From here on the job uses the form seriesCode gives back, not the typed one. Empty means
    // that the text is no series code.
    const QString code = seriesCode(typed);
    if (code.isEmpty())
        throw BadArguments{
            QStringLiteral("シリーズ番号は英字と数字 1〜16 文字です：%1").arg(typed.left(40))};
    return code;
}

int cardCount(const QString& typed) {
    // A count has the same range as a card number, so the card number parser serves for both, with
    // 0 as its refusal.
    const int count = typedCardNumber(typed);
    if (count == 0)
        throw BadArguments{QStringLiteral("カードの枚数は 1 から %1 までです：%2")
                               .arg(kMaxCards)
                               .arg(typed.left(40))};
    return count;
}

// Empty parts are skipped, so "12,,5" gives 12 and 5, and an empty value gives no draws at all. A
// repeated number is refused because checkJob passes the length of this list on as the number of
// draws.
QList<int> drawnList(const QString& typed) {
    QList<int> drawn;
    QSet<int> seen;
    for (const QString& part : typed.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        if (!ok || number < 1 || number > kGameMax)
            throw BadArguments{QStringLiteral("抽選された番号は 1 から %1 までです：%2")
                                   .arg(kGameMax)
                                   .arg(part.left(40))};
        if (seen.contains(number))
            throw BadArguments{QStringLiteral("番号 %1 が二度あります").arg(number)};
        seen.insert(number);
        drawn << number;
    }
    return drawn;
}

// The opening message as the game would show it: def.txt's second line, or the first start's.
QString openingMessage() {
    QStringList lines;
    if (!files::readLines(files::appChild(QStringLiteral("def.txt")), lines))
        return QStringLiteral("Lets BINGO");
    // A file that can be read but has a single line gives an empty message, not the default one.
    return lines.size() > 1 ? lines[1] : QString();
}

// Says what became of the print's record, when there is more to say than that it was kept.
void tellRecord(const PrintRecord& print, QTextStream& out, QTextStream& err) {
    // Reached without a record only when --series was given, since printJob stops earlier
    // otherwise.
    if (!print.stored) {
        err << QStringLiteral("korimbo: 印刷したことを %1 に記録できませんでした。")
                   .arg(extras::iniPath())
            << Qt::endl;
        return;
    }
    if (const QString inUse = series(); inUse != print.series)
        out << QStringLiteral(
                   "シリーズ %1 の印刷を記録しました。使っているシリーズは %2 のままです。")
                   .arg(print.series, inUse)
            << Qt::endl;
}

// The order matters: the limit is tested first, the print is recorded next, and the sheets are
// written last. When writing fails the record is taken back, so cards that were not made do not
// count as printed.
int printJob(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (arguments.size() < 3)
        throw BadArguments{
            QStringLiteral("使い方：korimbo --print-cards 枚数 ファイル.pdf [--series コード]")};
    const int count = cardCount(arguments[1]);
    const QString path = arguments[2];
    const QMap<QString, QString> found = options(arguments.mid(3), {kSeries});
    const bool named = found.contains(kSeries);
    const QString code = named ? codeOf(found[kSeries]) : seriesForPrinting();
    // printLimit answers with the reason for refusing, and an empty text lets the print go on.
    if (const QString limit = printLimit(code, count); !limit.isEmpty()) {
        err << QStringLiteral("korimbo: ") << limit << Qt::endl;
        return 1;
    }
    // Cards of a series the folder does not know could never be checked here.
    const PrintRecord print = recordPrint(code, count);
    // A failed record stops the job only when the program picked the code itself. With --series
    // the sheets are still written and tellRecord reports the missing record.
    if (!print.stored && !named) {
        err << QStringLiteral("korimbo: 印刷したことを %1 に記録できないため、印刷しませんでした。")
                   .arg(extras::iniPath())
            << Qt::endl;
        return 1;
    }
    if (const QString error = writeSheets(path, code, openingMessage(), count); !error.isEmpty()) {
        // Without a stored record there is nothing to take back.
        if (print.stored) forgetPrint(print);
        err << error << Qt::endl;
        return 1;
    }
    out << QStringLiteral("カード %1 枚（シリーズ %2）を %3 に保存しました。")
               .arg(count)
               .arg(code, path)
        << Qt::endl;
    tellRecord(print, out, err);
    return 0;
}

QString cellText(const Card& card, const Check& check, int row, int column) {
    // The number 0 stands for the free centre. A marked 12 becomes "[12]", an unmarked one stays
    // "12".
    const int number = card[row][column];
    const QString shown = number == 0 ? QStringLiteral("FREE") : QString::number(number);
    return check.marked[row][column] ? QLatin1Char('[') + shown + QLatin1Char(']') : shown;
}

// The pattern a check follows: the one given by its key, or the one in use.
Pattern checkedPattern(const QMap<QString, QString>& found) {
    if (!found.contains(kPattern)) return pattern();
    // The keys gathered on the way serve the error message, which is reached only after the loop
    // has passed every pattern.
    QStringList keys;
    for (const Pattern each : patterns()) {
        if (found[kPattern] == patternKey(each)) return each;
        keys << patternKey(each);
    }
    throw BadArguments{QStringLiteral("ビンゴの形は %1 のどれかです：%2")
                           .arg(keys.join(QStringLiteral(", ")), found[kPattern].left(40))};
}

// The series a check is for: the one given, or the one in use.
QString checkedSeries(const QMap<QString, QString>& found) {
    if (found.contains(kSeries)) return codeOf(found[kSeries]);
    const QString inUse = series();
    if (inUse.isEmpty())
        throw BadArguments{QStringLiteral(
            "使っているシリーズがありません。--series でシリーズ番号を指定してください。")};
    return inUse;
}

// Each cell is padded to 7 characters, enough for "[FREE]" with its 6. The heading's letters stand
// at the 6th place of each cell, over the last digit of a marked two-digit number.
void printCard(const Card& card, const Check& check, QTextStream& out) {
    out << QStringLiteral("     B      I      N      G      O") << Qt::endl;
    for (int row = 0; row < 5; ++row) {
        QString line;
        for (int column = 0; column < 5; ++column)
            line += cellText(card, check, row, column).rightJustified(7);
        out << line << Qt::endl;
    }
}

int checkJob(const QStringList& arguments, QTextStream& out) {
    if (arguments.size() < 2)
        throw BadArguments{QStringLiteral(
            "使い方：korimbo --check-card 番号 [--series コード] --drawn 12,5,33 [--pattern 形]")};
    const int number = typedCardNumber(arguments[1]);
    if (number == 0) throw BadArguments{badCardNumber()};
    const QMap<QString, QString> found = options(arguments.mid(2), {kSeries, kDrawn, kPattern});
    if (!found.contains(kDrawn)) throw BadArguments{QStringLiteral("--drawn がありません")};
    const QString code = checkedSeries(found);
    const Pattern played = checkedPattern(found);
    const QList<int> drawn = drawnList(found[kDrawn]);
    out << cardLabel(number) << QStringLiteral("  シリーズ ") << code
        << (found.contains(kSeries) ? QString() : QStringLiteral("（使っているシリーズ）"))
        << Qt::endl;
    // A series typed wrong checks a card all the same, but the host should know it is no print of
    // this folder's.
    if (code != series() && !printCounted(code))
        out << QStringLiteral("シリーズ %1 の印刷は、このフォルダの記録にありません").arg(code)
            << Qt::endl;
    if (!isIssued(code, number)) {
        out << notIssued()
            << QStringLiteral("（シリーズ %1 で印刷したのは %2 枚）")
                   .arg(code)
                   .arg(printedCount(code))
            << Qt::endl;
        return 1;
    }
    const Card card = deal(code, number);
    const Check check = cards::check(card, drawn, played);
    printCard(card, check, out);
    const Verdict verdict = verdictOf(check, drawn.size());
    out << (verdict.headline.isEmpty() ? verdict.detail
                                       : verdict.headline + QLatin1Char(' ') + verdict.detail)
        << Qt::endl;
    return 0;
}

// The folder of korimbo.ini and def.txt is chosen as the game chooses it, so --folder belongs
// to every job.
QStringList withoutFolder(const QStringList& arguments) {
    // Both spellings go: "--folder DIR" loses two arguments, "--folder=DIR" one. A last "--folder"
    // without a value is dropped too, as the extra step just ends the loop.
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == kFolder)
            ++i;
        else if (!arguments[i].startsWith(kFolder + QLatin1Char('=')))
            rest << arguments[i];
    }
    return rest;
}

}  // namespace

int cardJob(const QStringList& given, QTextStream& out, QTextStream& err) {
    const QStringList arguments = withoutFolder(given);
    try {
        // value(0) gives an empty string for an empty list, so a call with no arguments ends at
        // the usage text below.
        if (arguments.value(0) == kPrint) return printJob(arguments, out, err);
        if (arguments.value(0) == kCheck) return checkJob(arguments, out);
        throw BadArguments{QStringLiteral(
            "使い方：korimbo --print-cards 枚数 ファイル.pdf [--series コード] | "
            "korimbo --check-card 番号 [--series コード] --drawn 12,5,33 [--pattern 形]")};
    } catch (const BadArguments& bad) {
        err << QStringLiteral("korimbo: ") << bad.why << Qt::endl;
        return 2;
    }
}

// Looks at every argument after the program's name, because --folder may come before the job. It
// works on the raw strings, so it needs no application object.
bool wantsCardJob(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--print-cards") == 0 || std::strcmp(argv[i], "--check-card") == 0)
            return true;
    return false;
}

int runCardJob(int argc, char** argv) {
    // Cards are prepared anywhere, with or without a screen, and the toolkit's own chatter would
    // drown the one line a failure gives.
    qputenv("QT_QPA_PLATFORM", windowlessPlatform());
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    // The platform variable and the message handler have to be in place by now: the constructor
    // chooses the platform plugin and can already log.
    QGuiApplication app(argc, argv);
    // The folder is chosen from the full arguments, since cardJob removes --folder from its own
    // copy.
    files::setAppFolder(packaging::chooseFolder(app.arguments(),
                                                QCoreApplication::applicationDirPath(),
                                                files::hostHome())
                            .folder);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return cardJob(app.arguments().mid(1), out, err);
}

}  // namespace cards
