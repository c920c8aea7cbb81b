/*
 * Does the file work with POSIX calls and reports failure through return values, never by
 * throwing. Checks on a path look at its type without waiting on it, and the durability calls work
 * on an open handle or on the folder. In system, replaced() makes the record that keepMode()
 * takes, and lastFault() reads errno, so it must follow the failed call directly.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "platform/files.h"
#include "platform/filesystem.h"

namespace files {

QString hostHome() {
    return QDir::homePath();
}

// A rename is recorded in the folder, so the folder itself is flushed. One that cannot be opened
// is passed over silently.
void syncFolder(const QString& path) {
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    ::fsync(folder);
    ::close(folder);
}

// Covers only what has reached the system: data still in the file object's own buffer must be
// flushed first.
bool syncToDisk(QFileDevice& file) {
    return ::fsync(file.handle()) == 0;
}

// Both paths must lie on one filesystem, or rename fails.
bool replace(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

qint64 allowOpenFiles(qint64 count) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return count;
    if (limit.rlim_cur < rlim_t(count)) {
        rlimit raised = limit;
        // Only the soft limit moves, up to the hard one: asking 4096 with soft 1024 and hard 2048
        // gives 2048.
        raised.rlim_cur = std::min(rlim_t(count), limit.rlim_max);
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    // An unlimited value may exceed what qint64 holds.
    return qint64(std::min(limit.rlim_cur, rlim_t(std::numeric_limits<qint64>::max())));
}

bool isOwnFileOrNew(const QString& path) {
    if (path.isEmpty()) return false;
    struct stat found {};
    if (::lstat(QFile::encodeName(path).constData(), &found) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    return S_ISREG(found.st_mode) && found.st_nlink == 1;
}

namespace system {

bool openRegular(const QString& path, QFile& file) {
    if (path.isEmpty()) return false;
    // Opening even the read end of a pipe would wake a writer waiting on it, so anything that is
    // plainly not a file is never opened; the check after the open catches a swap in between.
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode)) return false;
    // O_NONBLOCK keeps a pipe swapped in after the check from blocking the open.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // file owns the descriptor only once its open succeeds, so a failure before that closes it
    // here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

Replaced replaced(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return {};
    // The mask drops the type bits: 0100644 becomes 0644.
    return {true, S_ISREG(info.st_mode), unsigned(info.st_mode & 07777)};
}

bool keepMode(QSaveFile& file, const Replaced& old) {
    return ::fchmod(file.handle(), mode_t(old.mode)) == 0;
}

WriteFault lastFault() {
    switch (errno) {
        case EACCES:
        case EPERM:
        case EROFS:
            return WriteFault::NotAllowed;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return WriteFault::DiskFull;
        default:
            return WriteFault::Other;
    }
}

}  // namespace system

}  // namespace files
