/*
 * Runs the main window against test doubles in a temporary application folder. The constructor
 * puts the fixture's clock, random source, sound and dialogs into the shared services, and the
 * destructor removes the windows before it puts the old services back. In between, the doubles
 * take their answers from queues or fields that a test fills beforehand, and log requests in lists
 * that it reads afterwards.
 */
#include "tests/support/fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <utility>

#include "app/app.h"
#include "mainwin/mainwin.h"
#include "platform/files.h"

int ScriptedRandom::inRange(int low, int high) {
    int value;
    if (!m_script.empty()) {
        value = m_script.front();
        m_script.pop_front();
        // The script knows nothing of the range asked for, so a script out of step with the calls
        // stops the program here: a scripted 12 meeting a call for 0..2 is fatal, not clamped.
        if (value < low || value > high)
            qFatal("scripted random %d lies outside %d..%d", value, low, high);
    } else {
        value = std::uniform_int_distribution<int>(low, high)(m_engine);
    }
    calls << QStringLiteral("%1..%2=%3").arg(low).arg(high).arg(value);
    return value;
}

namespace {

// Shares ownership of the log, so a sound that outlives its backend can still write to it.
class RecordingSound final : public Sound {
public:
    RecordingSound(QString name, std::shared_ptr<QStringList> log)
        : m_name(std::move(name)), m_log(std::move(log)) {}
    void play() override { *m_log << "play " + m_name; }
    void playLooping() override { *m_log << "loop " + m_name; }
    void stop() override { *m_log << "stop " + m_name; }

private:
    QString m_name;
    std::shared_ptr<QStringList> m_log;
};

}  // namespace

std::unique_ptr<Sound> RecordingSoundBackend::open(const QString& path) {
    // A file that is not audio gives no sound and leaves no log entry.
    if (!isAudioFile(path)) return nullptr;
    return std::make_unique<RecordingSound>(QFileInfo(path).fileName(), m_log);
}

void ResponderDialogs::message(const QString& text, std::function<void()> afterwards) {
    messages << text;
    if (autoDismiss) {
        if (afterwards) afterwards();
    } else {
        // An empty callback is queued too; dismiss() skips it.
        m_open.push_back(std::move(afterwards));
    }
}

void ResponderDialogs::notice(const QString& text) {
    messages << text;
    notices << text;
}

void ResponderDialogs::dismiss() {
    // The list is emptied before any callback runs, because a callback may show another message
    // and so add to m_open during the loop. Such a message stays open until the next dismiss().
    auto open = std::move(m_open);
    m_open.clear();
    for (auto& afterwards : open)
        if (afterwards) afterwards();
}

void ResponderDialogs::ask(const QString& text, const QStringList& choices, int defaultAnswer,
                           std::function<void(int)> answered) {
    questions << text;
    int answer = defaultAnswer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    // The default answer is checked as well as a scripted one: with two choices only 0 and 1 pass.
    if (answer < 0 || answer >= choices.size())
        qFatal("scripted answer %d lies outside the %d answers", answer, int(choices.size()));
    if (answered) answered(answer);
}

bool ResponderDialogs::chooseColor(const QString& prompt, QColor& colour) {
    colourPrompts << prompt;
    // Unlike nextNumber, the colour is not used up, so it answers later prompts too; without one,
    // the caller's colour stays untouched.
    if (!nextColour) return false;
    colour = *nextColour;
    return true;
}

QString ResponderDialogs::openFile(const QString& folder) {
    fileFolders << folder;
    return nextFile;
}

QStringList ResponderDialogs::fontNames() {
    return fonts.isEmpty() ? QFontDatabase::families() : fonts;
}

bool ResponderDialogs::askNumber(const QString& prompt, int, int, int& value) {
    prompts << prompt;
    if (!nextNumber) return false;
    // Taking the number also clears it, so the next prompt is cancelled unless a test sets
    // another.
    value = *std::exchange(nextNumber, std::nullopt);
    return true;
}

QString ResponderDialogs::saveFile(const QString& suggested, const QString&) {
    prompts << suggested;
    return nextSaveFile;
}

// The old services are copied before the body overwrites them.
Fixture::Fixture() : m_saved(services()) {
    services().clock = &clock;
    services().random = &random;
    services().sound = &sound;
    services().dialogs = &dialogs;
    files::setAppFolder(dir.path());
}

Fixture::~Fixture() {
    // Deleting one window may delete another in the list; QPointer then turns null, and deleting
    // null does nothing. Widgets with a parent are left out because their parent deletes them.
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (!widget->parentWidget()) windows << widget;
    for (const QPointer<QWidget>& window : windows) delete window.data();
    releaseMedia();
    // Comes last, so that whatever runs during the teardown above still finds the doubles, and
    // before the members are destroyed, so that services() keeps no pointer to them.
    services() = m_saved;
}

QString Fixture::path(const QString& relative) const {
    return dir.filePath(relative);
}

void Fixture::write(const QString& relative, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path(relative)).path());
    QFile file(path(relative));
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(relative));
    file.write(bytes);
}

void Fixture::writeDef(const QStringList& lines) {
    write("def.txt", (lines.join('\n') + '\n').toUtf8());
}

QStringList Fixture::defLines() const {
    QFile file(path("def.txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // The final line break yields one empty piece, which is not a line. Only that one goes:
    // "a\n\n" gives "a" and an empty line, so a blank last setting survives.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void Fixture::makeFolder(const QString& relative) {
    QDir().mkpath(path(relative));
}

void Fixture::makePicture(const QString& relative, int width, int height, const QColor& colour,
                          const char* format) {
    QDir().mkpath(QFileInfo(path(relative)).path());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path(relative), format)) qFatal("cannot save %s", qPrintable(relative));
}

// Builds 16-bit mono PCM in memory: 100 ms at 8000 samples a second is 800 samples, or 1600 bytes
// of data.
void Fixture::makeWav(const QString& relative, int milliseconds) {
    const int rate = 8000;
    const int samples = rate * milliseconds / 1000;
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        const qint16 sample = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
        data.append(reinterpret_cast<const char*>(&sample), 2);
    }
    auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    auto le16 = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
    // data header make 36, plus the samples.
    QByteArray wav = "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                     le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(data.size()) +
                     data;
    write(relative, wav);
}

MainWin* Fixture::open() {
    MainWin* window = mainWin();
    window->show();
    QCoreApplication::processEvents();
    return window;
}

void Fixture::closeMainWin() {
    if (hasMainWin()) mainWin()->close();
    // Deferred deletions are sent explicitly because processEvents() would not deliver them, and a
    // window waiting for deletion would live on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList defFile(std::initializer_list<std::pair<int, QString>> changes) {
    QStringList lines = {"75", "Lets BINGO", "Noto Sans CJK JP", "", "", "", "", "6"};
    for (int i = 0; i < 21; ++i) lines << (i == 2 ? "12" : "0");
    // Line numbers must lie in 1..29: {1, "30"} replaces "75" at index 0. When a line is given
    // twice, the later value wins.
    for (const auto& [line, value] : changes) lines[line - 1] = value;
    return lines;
}
