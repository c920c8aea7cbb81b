#pragma once

#include <QColor>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/sound.h"

class MainWin;

// Hands out scripted numbers first, then numbers from a seeded generator.
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(unsigned seed = 1) : m_engine(seed) {}
    int inRange(int low, int high) override;
    void script(std::initializer_list<int> values) { m_script.insert(m_script.end(), values); }
    void seed(unsigned value) { m_engine.seed(value); }
    // Every call, as "low..high=value".
    QStringList calls;

private:
    std::deque<int> m_script;
    std::mt19937 m_engine;
};

// Sounds that write what they are asked to do into a shared log: "play jan.wav", "loop bgm.wav",
// "stop bgm.wav".
class RecordingSoundBackend final : public SoundBackend {
public:
    std::unique_ptr<Sound> open(const QString& path) override;
    void duck(bool on) override { ducked = on; }
    QStringList& log() { return *m_log; }

    bool ducked = false;

private:
    std::shared_ptr<QStringList> m_log = std::make_shared<QStringList>();
};

// Answers every dialog at once, as a test scripts it.
class ResponderDialogs final : public Dialogs {
public:
    void message(const QString& text, std::function<void()> afterwards) override;
    void notice(const QString& text) override;
    // Answers with the next scripted answer, or the default one when none is left.
    void ask(const QString& text, const QStringList& answers, int defaultAnswer,
             std::function<void(int)> answered) override;
    bool chooseColor(const QString& prompt, QColor& colour) override;
    QString openFile(const QString& folder) override;
    QStringList fontNames() override;
    bool askNumber(const QString& prompt, int low, int high, int& value) override;
    QString saveFile(const QString& suggested, const QString& filter) override;

    // Every message shown, the notices among them.
    QStringList messages;
    // The messages shown without stopping the game.
    QStringList notices;
    QStringList colourPrompts;
    QStringList questions;
    std::deque<int> answers;
    // When false, messages stay open until dismiss() is called.
    bool autoDismiss = true;
    void dismiss();
    std::optional<QColor> nextColour;
    QString nextFile;
    // The folder each file chooser started in.
    QStringList fileFolders;
    QStringList fonts;
    // Every number prompt and save prompt, as "prompt" and "suggested name".
    QStringList prompts;
    // The answer to the next number prompt, given as it stands even outside its range; none
    // cancels.
    std::optional<int> nextNumber;
    // The next save prompt's path; empty cancels.
    QString nextSaveFile;

private:
    std::vector<std::function<void()>> m_open;
};

// A fresh application folder in a temporary directory, the virtual clock and the test doubles.
class Fixture {
public:
    Fixture();
    ~Fixture();
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    QString path(const QString& relative) const;
    void write(const QString& relative, const QByteArray& bytes);
    void writeDef(const QStringList& lines);
    QStringList defLines() const;
    void makeFolder(const QString& relative);
    void makePicture(const QString& relative, int width, int height, const QColor& colour,
                     const char* format = "PNG");
    // A short, real WAV file (a sine tone).
    void makeWav(const QString& relative, int milliseconds = 100);

    // The main window, opened (its Open has run) and shown.
    MainWin* open();
    void advance(qint64 ms) { clock.advance(ms); }
    // Closes the main window as the operator would (which saves the settings).
    void closeMainWin();

    QTemporaryDir dir;
    VirtualClock clock;
    ScriptedRandom random;
    RecordingSoundBackend sound;
    ResponderDialogs dialogs;

private:
    Services m_saved;
};

// A settings file of 29 lines: the defaults of a fresh start, with the given lines replaced
// (1-based line numbers).
QStringList defFile(std::initializer_list<std::pair<int, QString>> changes = {});
