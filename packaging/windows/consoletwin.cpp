// korimbo.com, the console twin of korimbo.exe. "korimbo --help" typed in cmd.exe or PowerShell
// finds it first; it runs korimbo.exe beside it on its own console, waits for it, and ends with
// its exit status, which a prompt never waits for from a window program.
#include <windows.h>

#include <string>

int main() {
    std::wstring program(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, program.data(), DWORD(program.size()));
    if (length == 0 || length >= program.size()) return 1;
    program.resize(length);
    program.replace(program.size() - 4, 4, L".exe");

    std::wstring commandLine = GetCommandLineW();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &started)) {
        const char message[] = "korimbo: korimbo.exe を起動できません。\n";
        DWORD written = 0;
        WriteFile(startup.hStdError, message, sizeof message - 1, &written, nullptr);
        return 1;
    }
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(started.hProcess, &status);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return int(status);
}
