/*
 * Finds, lists, reads and saves files for the program. Both readers share readWithin, which
 * streams the file in chunks and stops at whichever limit on bytes or lines comes first.
 * writeLines goes through a QSaveFile, so the old file stays in place until the new one is
 * complete, and removeLeftoverSaves clears away temporaries that an interrupted save left behind.
 * The program's folder is held in services(), shared by all callers.
 */
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/filesystem.h"
#include "platform/services.h"
#include "platform/text.h"

namespace files {

QString appFolder() {
    // Looked up on first use and then kept. Setting an empty folder brings the lookup back on the
    // next call.
    if (services().appFolder.isEmpty())
        services().appFolder = QCoreApplication::applicationDirPath();
    return services().appFolder;
}

void setAppFolder(const QString& path) {
    services().appFolder = path;
}

QString child(const QString& folder, const QString& name) {
    // A name must be a single step below the folder: "a/b" or ".." would lead elsewhere. The empty
    // path returned for a refused name counts as absent in exists() and isFolder().
    if (folder.isEmpty() || name.isEmpty() || name == "." || name == ".." || name.contains('/') ||
        name.contains('\\') || name.contains(QChar(0)))
        return {};
    return folder + '/' + name;
}

QString appChild(const QString& name) {
    return child(appFolder(), name);
}

bool exists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QVector<Entry> list(const QString& folder) {
    QVector<Entry> entries;
    if (!isFolder(folder)) return entries;
    QDir dir(folder);
    // Hidden and system entries are listed too; the entry's second value is false for names that
    // start with a dot.
    const auto infos = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    entries.reserve(infos.size());
    for (const QFileInfo& info : infos)
        entries.push_back({info.fileName(), !info.fileName().startsWith('.'), info.isDir()});
    return entries;
}

namespace {

struct LineLimits {
    qint64 bytes;
    qsizetype lines;
    int chars;
};

QString decodedLine(const QByteArray& bytes, int chars) {
    const QString line = QString::fromUtf8(bytes);
    // A negative count means the line is kept whole.
    return chars < 0 ? line : text::left(line, chars);
}

// Splits the file at CR, LF and CRLF as it streams by, keeping of each line only the bytes that can
// make up its first limits.chars characters.
bool readWithin(const QString& path, QStringList& lines, const LineLimits& limits) {
    lines.clear();
    QFile file;
    if (!system::openRegular(path, file)) return false;
    // A UTF-8 character takes at most 4 bytes, so 10 characters need no more than 40. A character
    // torn at the end of those bytes lies beyond the tenth and is cut off after decoding.
    const qsizetype keep =
        limits.chars < 0 ? std::numeric_limits<qsizetype>::max() : qsizetype(limits.chars) * 4;
    QByteArray line;
    // Tells a last line without a line end from no line at all; line itself cannot, as it stays
    // empty when keep is 0.
    bool pending = false;
    bool afterCr = false;
    const auto endLine = [&] {
        lines << decodedLine(line, limits.chars);
        line.clear();
        pending = false;
    };
    std::vector<char> chunk(1 << 16);
    qint64 left = limits.bytes;
    for (bool first = true; left > 0 && lines.size() < limits.lines; first = false) {
        const qint64 got = file.read(chunk.data(), std::min<qint64>(qint64(chunk.size()), left));
        if (got <= 0) break;
        left -= got;
        // A byte order mark counts only at the very start of the file, hence only in the first
        // chunk.
        const bool bom = first && got >= 3 && std::memcmp(chunk.data(), "\xEF\xBB\xBF", 3) == 0;
        for (qint64 i = bom ? 3 : 0; i < got && lines.size() < limits.lines; ++i) {
            const char c = chunk[size_t(i)];
            // The CR has already ended the line, so its LF is skipped: "a\r\nb" gives a and b.
            // afterCr outlives the chunk, which covers a pair split between two reads.
            if (c == '\n' && afterCr) {
                afterCr = false;
                continue;
            }
            afterCr = c == '\r';
            if (c == '\n' || c == '\r') {
                endLine();
            } else {
                pending = true;
                // Bytes beyond keep are dropped, but the scan goes on to the line's end, so a very
                // long line takes no more memory than keep.
                if (line.size() < keep) line.append(c);
            }
        }
    }
    // A file that ends in a line end gets no extra empty line, while text cut off by the byte
    // limit still counts as a line.
    if (pending && lines.size() < limits.lines) endLine();
    return true;
}

bool failed(WriteFault* fault, WriteFault why) {
    if (fault) *fault = why;
    return false;
}

// A save's temporary is the file's name, a dot and six random letters of both cases; a name in one
// case only is more likely the host's own copy (def.txt.backup) and is never taken for one.
bool isLeftoverName(const QString& name, const QString& prefix) {
    // For def.txt the prefix is "def.txt.", so a name of 8 + 6 = 14 characters such as
    // def.txt.aBcDeF fits.
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)) return false;
    bool upper = false, lower = false;
    for (QChar c : QStringView(name).mid(prefix.size())) {
        if (c >= 'A' && c <= 'Z')
            upper = true;
        else if (c >= 'a' && c <= 'z')
            lower = true;
        else
            return false;
    }
    return upper && lower;
}

}  // namespace

bool readLines(const QString& path, QStringList& lines, qint64 limitBytes) {
    // Only the bytes are limited here: -1 leaves the lines uncut.
    return readWithin(path, lines, {limitBytes, std::numeric_limits<qsizetype>::max(), -1});
}

bool readFirstLines(const QString& path, QStringList& lines, int count, int maxChars) {
    return readWithin(path, lines, {std::numeric_limits<qint64>::max(), count, maxChars});
}

bool writeLines(const QString& path, const QStringList& lines, WriteFault* fault) {
    if (fault) *fault = WriteFault::None;
    if (path.isEmpty()) return failed(fault, WriteFault::Other);
    // Looked at before the save begins, since keepMode needs the old file's state to carry its
    // mode over to the new one.
    const system::Replaced before = system::replaced(path);
    if (before.exists && !before.regular) return failed(fault, WriteFault::NotAFile);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return failed(fault, system::lastFault());
    if (before.exists && !system::keepMode(file, before)) {
        // Taken before cancelWriting(), whose own system calls could replace the last error.
        const WriteFault why = system::lastFault();
        file.cancelWriting();
        return failed(fault, why);
    }
    for (const QString& line : lines) {
        file.write(line.toUtf8());
        file.write("\n");
    }
    // commit() ignores a failing final flush (a full disk) and would replace the old file with
    // a torn one, so the flush is checked first.
    if (!file.flush()) {
        const WriteFault why = system::lastFault();
        file.cancelWriting();
        return failed(fault, why);
    }
    // Until this rename the old file is untouched, so a failure further up leaves it as it was.
    if (!file.commit()) return failed(fault, system::lastFault());
    return true;
}

void removeLeftoverSaves(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = target.fileName() + '.';
    QDir folder = target.dir();
    // Links are left out, so a link that happens to have a matching name stays.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (isLeftoverName(name, prefix)) folder.remove(name);
}

}  // namespace files
