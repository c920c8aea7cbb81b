#include "journal/gamerecord.h"

#include <climits>

#include "platform/clock.h"
#include "platform/services.h"

namespace journal {

namespace {

// The title and keywords are the file format: text() writes them and Reader::line matches them
// exactly, so changing one makes lines in files already saved count as unreadable.
const QString kTitle = QStringLiteral("Korimbo ゲーム記録");
const QString kMax = QStringLiteral("最大");
const QString kGame = QStringLiteral("ゲーム");
const QString kNumber = QStringLiteral("番号");
const QString kWin = QStringLiteral("当選");
const QString kStock = QStringLiteral("残り");
const QString kFinished = QStringLiteral("終了");
constexpr int kHighestMax = 9999;

// Prize names and file names may hold any character: a line break must not split their line.
QString escaped(QString text) {
    // Backslashes are doubled first. Done last, this would also double those put in for line
    // breaks, and a break would come back as a backslash and a letter.
    return text.replace('\\', QStringLiteral("\\\\"))
        .replace('\n', QStringLiteral("\\n"))
        .replace('\r', QStringLiteral("\\r"));
}

QString unescaped(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A single backslash at the very end has nothing after it to escape and is kept as it
        // stands.
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        // Stepping over the escaped character keeps it from being read twice: two backslashes and
        // an n give one backslash and an n, not a line break.
        const QChar next = text[++i];
        plain += next == 'n' ? QChar('\n') : next == 'r' ? QChar('\r') : next;
    }
    return plain;
}

// The dash holds the place of an unknown time, so the fields after it keep their positions when
// the line is split at spaces.
QString isoTime(const QDateTime& time) {
    return time.isValid() ? time.toString(Qt::ISODate) : QStringLiteral("-");
}

// The fields of a line after its keyword; the last one, a name, keeps its spaces.
QStringList fields(const QString& line, int count) {
    // With count 3, "T 2 15 Gift Box" splits into five parts and comes back as four: "T", "2",
    // "15" and "Gift Box". A line with too few parts comes back short, so callers check the size
    // before they index.
    QStringList parts = line.split(' ');
    if (parts.size() <= count) return parts;
    const QStringList head = parts.mid(0, count);
    return head + QStringList{parts.mid(count).join(' ')};
}

bool readInt(const QString& field, int low, int high, int& value) {
    bool ok = false;
    // The value is written even when the check fails, so callers may use it only after a true
    // answer. Text that is no number, or too large for an int, leaves ok false.
    value = field.toInt(&ok);
    return ok && value >= low && value <= high;
}

// Collects one saved game: line() once for each line, then finish() once, which moves the result
// out and leaves the reader spent.
class Reader {
public:
    explicit Reader(int fallbackMax) : m_fallbackMax(fallbackMax) {}

    void line(const QString& line) {
        const QString keyword = line.section(' ', 0, 0);
        const QString rest = line.section(' ', 1);
        // The keywords are tried in turn and a failed read is only counted, so one damaged line
        // does not cost the rest of the game. The finish mark is an assignment that yields true;
        // the title and blank lines count as read.
        const bool read = keyword == kMax        ? readMax(rest)
                          : keyword == kGame     ? readGameNumber(rest)
                          : keyword == kNumber   ? readNumber(rest)
                          : keyword == kWin      ? readWin(rest)
                          : keyword == kStock    ? readStock(rest)
                          : keyword == kFinished ? (m_game.game.finished = true)
                                                 : line == kTitle || line.trimmed().isEmpty();
        if (!read) ++m_unreadable;
    }

    ReadGame finish() {
        if (m_game.game.max == 0) {
            m_game.game.max = m_fallbackMax;
            // The host is told of the fallback only if numbers were read, since those are what it
            // may cut off.
            if (!m_numbers.empty())
                m_game.dropped << QStringLiteral(
                                      "出現最大数が読めないため、いまの設定（%1）を使いました")
                                      .arg(m_fallbackMax);
        }
        // This has to wait until the maximum is settled, because the maximum line may come after
        // the numbers or be absent.
        keepNumbersInGame();
        if (m_unreadable > 0)
            m_game.dropped << QStringLiteral("読めない行 %1 行").arg(m_unreadable);
        return std::move(m_game);
    }

private:
    bool readMax(const QString& rest) {
        int max;
        // Zero means no maximum has been read yet, so the first valid one stands and a second
        // counts as unreadable.
        if (m_game.game.max != 0 || !readInt(rest, 1, kHighestMax, max)) return false;
        m_game.game.max = max;
        return true;
    }

    bool readGameNumber(const QString& rest) {
        int number;
        if (m_game.game.number != 0 || !readInt(rest, 1, INT_MAX, number)) return false;
        m_game.game.number = number;
        return true;
    }

    bool readNumber(const QString& rest) {
        const QStringList f = fields(rest, 4);
        int number, red, green, blue;
        if (f.size() < 4 || !readInt(f[0], 1, INT_MAX, number) || !readInt(f[1], 0, 255, red) ||
            !readInt(f[2], 0, 255, green) || !readInt(f[3], 0, 255, blue))
            return false;
        // A line with just the number and its three colour parts is accepted too; its time stays
        // empty, as it does for a dash.
        const QString time = f.size() > 4 && f[4] != QLatin1String("-") ? f[4] : QString();
        m_numbers.push_back({number, QColor(red, green, blue), time});
        return true;
    }

    bool readWin(const QString& rest) {
        const QStringList f = fields(rest, 3);
        int left, drawn;
        if (f.size() < 4 || !readInt(f[1], 0, INT_MAX, left) || !readInt(f[2], 0, INT_MAX, drawn))
            return false;
        PrizeWin win;
        // A dash or a damaged time gives an invalid QDateTime; the win is still kept, and isoTime
        // writes it as a dash again.
        win.time = QDateTime::fromString(f[0], Qt::ISODate);
        win.name = unescaped(f[3]);
        win.left = left;
        win.drawn = drawn;
        m_game.game.wins.push_back(win);
        return true;
    }

    bool readStock(const QString& rest) {
        const QStringList f = fields(rest, 1);
        int left;
        if (f.size() < 2 || f[1].isEmpty() || !readInt(f[0], 0, INT_MAX, left)) return false;
        m_game.game.stock.push_back({unescaped(f[1]), left});
        return true;
    }

    // Numbers outside the game or drawn before cannot be played on; the rest keep their order.
    void keepNumbersInGame() {
        const int max = m_game.game.max;
        // Indexed by the number itself, hence one more than the maximum; readNumber has already
        // refused numbers below 1. With a maximum of 75, the draws 5, 80, 5, 9 leave 5 and 9, one
        // above and one repeated.
        std::vector<bool> seen(max + 1, false);
        int above = 0, repeated = 0;
        for (const DrawnNumber& drawn : m_numbers) {
            if (drawn.number > max) {
                ++above;
            } else if (seen[drawn.number]) {
                ++repeated;
            } else {
                seen[drawn.number] = true;
                m_game.game.draws.push_back(drawn);
            }
        }
        if (above > 0)
            m_game.dropped
                << QStringLiteral("出現最大数（%1）を超える番号 %2 個").arg(max).arg(above);
        if (repeated > 0) m_game.dropped << QStringLiteral("重複した番号 %1 個").arg(repeated);
    }

    int m_fallbackMax;
    int m_unreadable = 0;
    std::vector<DrawnNumber> m_numbers;
    ReadGame m_game;
};

}  // namespace

QString localTimeNow() {
    return services().clock->wallTime().toString(Qt::ISODate);
}

void NumberLines::add(const DrawnNumber& drawn) {
    static const QByteArray keyword = (kNumber + ' ').toUtf8();
    // The start of each line is noted before its bytes go in. A first line of number 7 in pure red
    // without a time takes 19 bytes in UTF-8, so the second starts at 19, and taking it back cuts
    // the bytes to 19 again.
    m_starts.push_back(m_bytes.size());
    m_bytes += keyword;
    m_bytes += QByteArray::number(drawn.number) + ' ' + QByteArray::number(drawn.colour.red()) +
               ' ' + QByteArray::number(drawn.colour.green()) + ' ' +
               QByteArray::number(drawn.colour.blue()) + ' ';
    m_bytes += drawn.time.isEmpty() ? QByteArray("-") : drawn.time.toUtf8();
    m_bytes += '\n';
}

void NumberLines::removeLast() {
    if (m_starts.empty()) return;
    m_bytes.truncate(m_starts.back());
    m_starts.pop_back();
}

void NumberLines::rebuild(const std::vector<DrawnNumber>& draws) {
    m_bytes.clear();
    m_starts.clear();
    for (const DrawnNumber& drawn : draws) add(drawn);
}

QByteArray GameRecord::text() const {
    NumberLines numbers;
    numbers.rebuild(draws);
    return text(numbers.bytes());
}

QByteArray GameRecord::text(const QByteArray& numberLines) const {
    QString rest;
    for (const PrizeWin& win : wins)
        rest += kWin + ' ' + isoTime(win.time) + ' ' + QString::number(win.left) + ' ' +
                QString::number(win.drawn) + ' ' + escaped(win.name) + '\n';
    for (const Stock& prize : stock)
        rest += kStock + ' ' + QString::number(prize.left) + ' ' + escaped(prize.file) + '\n';
    if (finished) rest += kFinished + '\n';
    QString head = kTitle + '\n' + kMax + ' ' + QString::number(max) + '\n';
    if (number > 0) head += kGame + ' ' + QString::number(number) + '\n';
    // The caller's number lines must match draws, as they go in unchecked. Reading does not depend
    // on this order of the parts, only on the order of the numbers among themselves.
    return head.toUtf8() + numberLines + rest.toUtf8();
}

ReadGame readGame(const QStringList& lines, int fallbackMax) {
    Reader reader(fallbackMax);
    for (const QString& line : lines) reader.line(line);
    return reader.finish();
}

}  // namespace journal
