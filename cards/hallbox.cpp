#include "cards/hallbox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "audience/audience.h"
#include "cards/card.h"
#include "cards/dealt.h"
#include "cards/hallcards.h"
#include "cards/room.h"
#include "cards/series.h"
#include "extras/extrasettings.h"
#include "game/game.h"

namespace cards {

namespace {

QString inPlayText(const QString& series) {
    if (series.isEmpty())
        return QStringLiteral("カードを印刷するか配ると、そのシリーズのカードを数えます。");
    const int hall = int(cardsInPlay(series).size());
    return QStringLiteral("いま数えているカード：%1 枚（スマートフォンに配ったカードを含みます）")
        .arg(hall);
}

class HallBox : public QGroupBox {
public:
    HallBox(const game::Game& game, QWidget* parent) : QGroupBox(QStringLiteral("会場"), parent) {
        auto* form = new QFormLayout(this);
        m_field = new QLineEdit(this);
        m_field->setObjectName(QStringLiteral("hallCards"));
        m_field->setMaxLength(1000);
        m_field->setPlaceholderText(QStringLiteral("印刷したカード全部（例：1-120, 150）"));
        form->addRow(QStringLiteral("会場で配ったカード"), m_field);
        m_note = new QLabel(this);
        m_note->setObjectName(QStringLiteral("hallCardsNote"));
        m_note->setWordWrap(true);
        form->addRow(m_note);
        auto* shown = new QCheckBox(QStringLiteral("リーチとビンゴの数を会場に出す"), this);
        shown->setObjectName(QStringLiteral("roomShown"));
        shown->setChecked(roomShown());
        form->addRow(shown);
        auto* columns =
            new QCheckBox(QStringLiteral("観客用画面の番号を B I N G O の列に並べる"), this);
        columns->setObjectName(QStringLiteral("bingoColumns"));
        columns->setChecked(audience::bingoColumns());
        columns->setVisible(game.max() == kGameMax);
        form->addRow(columns);

        connect(m_field, &QLineEdit::editingFinished, this, &HallBox::apply);
        connect(shown, &QCheckBox::toggled, this, [](bool on) { showRoom(on); });
        connect(columns, &QCheckBox::toggled, this, [](bool on) { audience::setBingoColumns(on); });
        connect(&extras::notifier(), &extras::Notifier::changed, this, [this](const QString& key) {
            if (key.startsWith(QLatin1String("cards/"))) follow();
        });
        connect(&phoneCards(), &PhoneCards::changed, this, &HallBox::follow);
        follow();
    }

private:
    void follow() {
        const QString code = series();
        m_field->setEnabled(!code.isEmpty());
        if (!m_field->hasFocus()) m_field->setText(keptHallCards(code));
        m_note->setText(inPlayText(code));
    }

    void apply() {
        const QString code = series();
        const HallCards typed = parseHallCards(m_field->text(), printedCount(code));
        if (!typed.refused.isEmpty()) {
            m_note->setText(typed.refused + QStringLiteral("変更していません。"));
            return;
        }
        const QString text = hallCardsText(typed);
        if (text == keptHallCards(code)) return follow();
        if (!keepHallCards(code, text))
            return m_note->setText(
                QStringLiteral("korimbo.ini に書き込めないため、変更していません。"));
        m_field->setText(text);
        follow();
    }

    QLineEdit* m_field;
    QLabel* m_note;
};

}  // namespace

QWidget* makeHallBox(const game::Game& game, QWidget* parent) {
    return new HallBox(game, parent);
}

}  // namespace cards
