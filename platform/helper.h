#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A helper program run to its end on a worker thread, which it blocks meanwhile.
namespace helper {

enum class Ending { NotStarted, TimedOut, Failed, Succeeded };

// Runs program with arguments, input on its standard input and its output thrown away; gives it
// ms to start and ms more to end, and kills it when it does not end in time. Succeeded is an exit
// status of 0.
Ending run(const QString& program, const QStringList& arguments, const QByteArray& input, int ms);

}  // namespace helper
