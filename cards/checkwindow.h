#pragma once

#include <QWidget>
#include <optional>

#include "cards/card.h"

namespace game {
class Game;
}
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace cards {

// The card as the check window shows it: its numbers, the drawn ones marked, bingo lines lit.
class CardView : public QWidget {
    Q_OBJECT
public:
    explicit CardView(QWidget* parent = nullptr);
    void show(int number, const QString& series, const Card& card, const Check& check);
    void clear();
    bool showsCard() const { return m_shown.has_value(); }
    QSize sizeHint() const override { return {450, 630}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Shown {
        int number;
        QString series;
        Card card;
        Check check;
    };
    std::optional<Shown> m_shown;
};

// ゲーム → カードを確認...: type a card number, Enter, and see how it stands against the draw. It
// follows the draw while it is open.
class CheckWindow : public QWidget {
    Q_OBJECT
public:
    explicit CheckWindow(game::Game* game);
    // The window's check window, opened with the number field ready.
    static CheckWindow* open(game::Game* game);

    QLineEdit* field() const { return m_field; }
    // 「ビンゴの形：…」, the pattern in use.
    QLabel* shape() const { return m_shape; }
    QLabel* headline() const { return m_headline; }
    QLabel* detail() const { return m_detail; }
    CardView* view() const { return m_view; }
    // The card shown, 0 for none.
    int shownCard() const { return m_view->showsCard() ? m_card : 0; }
    void checkTyped();

signals:
    // The operator asked for a card and it was checked (not the re-checks as the draw goes on).
    void checked(int number, const cards::Card& card, const cards::Check& check);

private:
    void addScreenButtons(QBoxLayout* layout);
    void follow();
    void showPattern();
    // False when the card is not one that was handed out.
    bool refresh();
    void recheckConfirmed();
    void refuseUnprinted(const QString& code);
    void refuse(const QString& why);

    game::Game* m_game;
    QLineEdit* m_field;
    QLabel* m_shape;
    QLabel* m_headline;
    QLabel* m_detail;
    CardView* m_view;
    QPushButton* m_show;
    int m_card = 0;
    Card m_dealt{};
    Check m_check;
    struct Confirmed {
        QString series;
        int number;
    };
    std::optional<Confirmed> m_confirmed;
};

}  // namespace cards
