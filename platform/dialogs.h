#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QMessageBox;

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The window the messages and questions belong to: they are centred over the window in front
    // when that is this one or one it owns, and over this one when no window is in front.
    virtual void setHome(QWidget* window) { Q_UNUSED(window); }
    // A modal message; afterwards runs once the operator has dismissed it. Never blocks.
    virtual void message(const QString& text, std::function<void()> afterwards) = 0;
    // A message that leaves every window working: keys and buttons go on acting on the game
    // while it shows, and it takes the keyboard from no window.
    virtual void notice(const QString& text) = 0;
    // A modal question with named answers; answered runs once with the index of the answer
    // chosen: Enter chooses defaultAnswer, Escape or closing the box the last one. Never blocks.
    virtual void ask(const QString& text, const QStringList& answers, int defaultAnswer,
                     std::function<void(int)> answered) = 0;
    // True when a colour was chosen, which is then in colour.
    virtual bool chooseColor(const QString& prompt, QColor& colour) = 0;
    // The chosen file's path, empty when cancelled; the chooser starts in folder.
    virtual QString openFile(const QString& folder) = 0;
    virtual QStringList fontNames() = 0;
    // True when a whole number from low to high was given, which is then in value.
    virtual bool askNumber(const QString& prompt, int low, int high, int& value) = 0;
    // The path to save to, empty when cancelled; suggested names the file first offered.
    virtual QString saveFile(const QString& suggested, const QString& filter) = 0;
};

class QtDialogs final : public Dialogs {
public:
    void setHome(QWidget* window) override { m_home = window; }
    void message(const QString& text, std::function<void()> afterwards) override;
    void notice(const QString& text) override;
    void ask(const QString& text, const QStringList& answers, int defaultAnswer,
             std::function<void(int)> answered) override;
    bool chooseColor(const QString& prompt, QColor& colour) override;
    QString openFile(const QString& folder) override;
    QStringList fontNames() override;
    bool askNumber(const QString& prompt, int low, int high, int& value) override;
    QString saveFile(const QString& suggested, const QString& filter) override;

private:
    void showOver(QMessageBox* box) const;

    QPointer<QWidget> m_home;
};

Dialogs& dialogs();
