/*
 * Does the file work with Win32 calls on native wide paths. Checks start from a file's attributes
 * or from an open handle, and a handle opened here is either closed here or handed on to the
 * QFile. In system, replaced() describes what a save would overwrite, and lastFault() turns the
 * thread's last error into a reason, so no other system call may come between the failure and it.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/files.h"
#include "platform/filesystem.h"

namespace files {

namespace {

// Callers use c_str() on the returned temporary, which lives only to the end of the full
// expression, so the pointer must not be stored.
std::wstring nativePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

}  // namespace

QString hostHome() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// NTFS journals a folder's names itself, and a folder cannot be flushed like a file.
void syncFolder(const QString&) {}

// The handle still belongs to file and must not be closed here. FlushFileBuffers needs it open for
// writing.
bool syncToDisk(QFileDevice& file) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle);
}

// Write-through makes the call return only after the move is on the disk, which fits with
// syncFolder() doing nothing. Without the flag that allows copying, a move to another volume
// fails.
bool replace(const QString& from, const QString& to) {
    return MoveFileExW(nativePath(from).c_str(), nativePath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// Windows sets no small limit on a program's sockets and files.
// Windows sets no small limit on a process's sockets.
qint64 allowOpenFiles(qint64 count) {
    return count;
}

bool isOwnFileOrNew(const QString& path) {
    if (path.isEmpty()) return false;
    const DWORD attributes = GetFileAttributesW(nativePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Only these two errors mean that nothing is there; a refused look, for example, gives
        // false.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    if (attributes &
        (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
        return false;
    // The link count can be read only through a handle. Asking for attributes alone, with all
    // sharing allowed, lets this work while another program has the file open.
    const HANDLE handle =
        CreateFileW(nativePath(path).c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool own = GetFileType(handle) == FILE_TYPE_DISK &&
                     GetFileInformationByHandle(handle, &info) && info.nNumberOfLinks == 1;
    CloseHandle(handle);
    return own;
}

namespace system {

bool openRegular(const QString& path, QFile& file) {
    if (path.isEmpty()) return false;
    // A link is followed here, since the reparse point flag is not given. Full sharing lets others
    // write, rename or delete the file while it is read.
    const HANDLE handle = CreateFileW(nativePath(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(handle);
        return false;
    }
    // Ownership moves from the handle to fd and then to file. Each failure closes through the
    // present owner: CloseHandle before this call succeeds, _close after it, which closes the
    // handle too.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY);
    if (fd < 0) {
        CloseHandle(handle);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        _close(fd);
        return false;
    }
    return true;
}

Replaced replaced(const QString& path) {
    const DWORD attributes = GetFileAttributesW(nativePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return {};
    const DWORD notAFile =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    // A link exists but is not regular. Here mode holds the raw attribute bits, not POSIX
    // permissions.
    return {true, (attributes & notAFile) == 0, unsigned(attributes)};
}

// A read-only file stays as it is: Windows refuses to replace it, and the save says so.
bool keepMode(QSaveFile&, const Replaced&) {
    return true;
}

WriteFault lastFault() {
    switch (GetLastError()) {
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        // A sharing or lock violation means another program holds the file, which counts as not
        // allowed.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return WriteFault::NotAllowed;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return WriteFault::DiskFull;
        default:
            return WriteFault::Other;
    }
}

}  // namespace system

}  // namespace files
