#include <QProcess>

#include "platform/helper.h"

namespace helper {

Ending run(const QString& program, const QStringList& arguments, const QByteArray& input, int ms) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(ms)) return Ending::NotStarted;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(ms)) {
        process.kill();
        process.waitForFinished(ms);
        return Ending::TimedOut;
    }
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return ok ? Ending::Succeeded : Ending::Failed;
}

}  // namespace helper
