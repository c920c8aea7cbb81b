#include <windows.h>

#include <QDir>
#include <string>

#include "platform/helper.h"

// Not QProcess: on a thread without an event loop its notice of the program's end comes from
// Windows' thread pool, and under Wine that notice has arrived after the QProcess was gone,
// crashing the program.
namespace helper {

namespace {

class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : m_handle(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }
    HANDLE* out() { return &m_handle; }
    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle && m_handle != INVALID_HANDLE_VALUE; }
    void close() {
        if (valid()) CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    HANDLE m_handle;
};

// One argument as the C runtime reads it back from the command line: in quotes when it has a
// space, a tab or a quote (or nothing), its quotes and the backslashes before them escaped.
QString quoted(const QString& argument) {
    if (!argument.isEmpty() && !argument.contains(' ') && !argument.contains('\t') &&
        !argument.contains('"'))
        return argument;
    QString line = QStringLiteral("\"");
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        line += QString(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        line += c;
        backslashes = 0;
    }
    return line + QString(2 * backslashes, '\\') + '"';
}

}  // namespace

Ending run(const QString& program, const QStringList& arguments, const QByteArray& input, int ms) {
    // The pipe holds all of the input, so writing it never waits for the program; only its end
    // to be read is handed down, so the program sees the input end once it is written.
    Handle reading, writing;
    if (!CreatePipe(reading.out(), writing.out(), nullptr, DWORD(input.size() + 4096)) ||
        !SetHandleInformation(reading.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
        return Ending::NotStarted;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle nothing(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               &inherited, OPEN_EXISTING, 0, nullptr));
    if (!nothing.valid()) return Ending::NotStarted;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = reading.get();
    startup.hStdOutput = nothing.get();
    startup.hStdError = nothing.get();
    const QString native = QDir::toNativeSeparators(program);
    QString line = quoted(native);
    for (const QString& argument : arguments) line += ' ' + quoted(argument);
    const std::wstring application = native.toStdWString();
    std::wstring command = line.toStdWString();
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(application.c_str(), command.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started))
        return Ending::NotStarted;
    const Handle process(started.hProcess), thread(started.hThread);
    reading.close();
    DWORD written = 0;
    WriteFile(writing.get(), input.constData(), DWORD(input.size()), &written, nullptr);
    writing.close();
    if (WaitForSingleObject(process.get(), DWORD(ms)) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
        WaitForSingleObject(process.get(), DWORD(ms));
        return Ending::TimedOut;
    }
    DWORD status = 1;
    return GetExitCodeProcess(process.get(), &status) && status == 0 ? Ending::Succeeded
                                                                     : Ending::Failed;
}

}  // namespace helper
