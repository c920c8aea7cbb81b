#include "cards/seriespage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

#include "cards/card.h"
#include "cards/dealt.h"
#include "cards/hallbox.h"
#include "cards/series.h"
#include "extras/extrasettings.h"
#include "platform/dialogs.h"

namespace cards {

namespace {

const QString kCannotStore = QStringLiteral("korimbo.ini に書き込めないため、変更していません。");

QString inUseText() {
    const QString code = series();
    if (code.isEmpty())
        return QStringLiteral(
            "使っているシリーズはまだありません。\n最初にカードを印刷するときに作られます。");
    if (!printCounted(code))
        return QStringLiteral(
                   "使っているシリーズ：%1\n"
                   "（印刷した枚数の記録がないため、1〜%2 のどのカードも確認します）")
            .arg(code)
            .arg(kMaxCards);
    return QStringLiteral(
               "使っているシリーズ：%1\n"
               "印刷したカード %2 枚、スマートフォンに配ったカード %3 枚")
        .arg(code)
        .arg(printedCount(code))
        .arg(dealtCount(code));
}

// What a change of series leaves behind, for the question before it.
QString oldCardsWarning() {
    const QString code = series();
    if (code.isEmpty()) return {};
    QString warning =
        QStringLiteral("\nシリーズ %1 で印刷したカードは確認できなくなります。").arg(code);
    if (const int dealt = dealtCount(code))
        warning += QStringLiteral(
                       "\nスマートフォンに配ったカード %1 "
                       "枚は回収されます（スマートフォンに知らせます）。")
                       .arg(dealt);
    return warning;
}

class SeriesPage : public QWidget {
public:
    explicit SeriesPage(const game::Game& game) {
        auto* layout = new QVBoxLayout(this);
        m_inUse = new QLabel(this);
        m_inUse->setObjectName(QStringLiteral("seriesInUse"));
        layout->addWidget(m_inUse);
        auto* fresh = new QPushButton(QStringLiteral("新しいシリーズにする..."), this);
        fresh->setObjectName(QStringLiteral("newSeries"));
        layout->addWidget(fresh, 0, Qt::AlignLeft);
        layout->addWidget(makeElsewhere());
        auto* form = new QFormLayout;
        m_pattern = new QComboBox(this);
        m_pattern->setObjectName(QStringLiteral("pattern"));
        for (const Pattern each : patterns()) m_pattern->addItem(patternName(each), int(each));
        m_pattern->setCurrentIndex(int(patterns().indexOf(pattern())));
        form->addRow(QStringLiteral("ビンゴの形"), m_pattern);
        layout->addLayout(form);
        layout->addWidget(makeHallBox(game, this));
        layout->addWidget(makePhones());
        m_note = new QLabel(this);
        m_note->setObjectName(QStringLiteral("seriesNote"));
        m_note->setWordWrap(true);
        layout->addWidget(m_note);
        layout->addStretch();

        connect(fresh, &QPushButton::clicked, this, &SeriesPage::askNewSeries);
        connect(m_pattern, &QComboBox::activated, this,
                [this] { setPattern(Pattern(m_pattern->currentData().toInt())); });
        connect(&extras::notifier(), &extras::Notifier::changed, this, [this](const QString& key) {
            if (key.startsWith(QLatin1String("cards/"))) m_inUse->setText(inUseText());
        });
        connect(&phoneCards(), &PhoneCards::changed, this,
                [this] { m_inUse->setText(inUseText()); });
        m_inUse->setText(inUseText());
    }

private:
    // What phones may be dealt: as many cards as the hall has guests, and none once stopped.
    QWidget* makePhones() {
        auto* box = new QWidget(this);
        auto* form = new QFormLayout(box);
        form->setContentsMargins(0, 0, 0, 0);
        auto* cap = new QSpinBox(box);
        cap->setObjectName(QStringLiteral("phoneCap"));
        cap->setRange(1, kMaxCards);
        cap->setValue(phoneCap());
        cap->setSuffix(QStringLiteral(" 枚"));
        form->addRow(QStringLiteral("スマートフォンに配るカードの上限"), cap);
        auto* stop = new QCheckBox(QStringLiteral("カードの配布を止める"), box);
        stop->setObjectName(QStringLiteral("dealingStopped"));
        stop->setChecked(dealingStopped());
        form->addRow(stop);
        connect(cap, &QSpinBox::editingFinished, this,
                [cap] { extras::store(QStringLiteral("cards/phoneCap"), cap->value()); });
        connect(stop, &QCheckBox::toggled, this,
                [](bool on) { extras::store(QStringLiteral("cards/dealingStopped"), on); });
        return box;
    }

    QGroupBox* makeElsewhere() {
        auto* box = new QGroupBox(QStringLiteral("ほかで印刷したカードを使う"), this);
        auto* form = new QFormLayout(box);
        m_code = new QLineEdit(box);
        m_code->setObjectName(QStringLiteral("series"));
        // Longer than a code may be, on purpose: a pasted code of 20 characters reaches seriesCode
        // and is refused, where a limit of 16 would cut it to a different code that looks valid.
        m_code->setMaxLength(64);
        m_code->setPlaceholderText(QStringLiteral("英字と数字 1〜16 文字"));
        form->addRow(QStringLiteral("シリーズ番号"), m_code);
        m_count = new QSpinBox(box);
        m_count->setObjectName(QStringLiteral("printedCount"));
        m_count->setRange(1, kMaxCards);
        m_count->setValue(100);
        m_count->setSuffix(QStringLiteral(" 枚"));
        form->addRow(QStringLiteral("印刷した枚数"), m_count);
        auto* adopt = new QPushButton(QStringLiteral("このシリーズにする..."), box);
        adopt->setObjectName(QStringLiteral("adoptSeries"));
        form->addRow(adopt);
        connect(adopt, &QPushButton::clicked, this, &SeriesPage::askAdopt);
        return box;
    }

    // Asks first, and acts when the page is still there to tell how it went.
    void confirm(const QString& question, const QString& yes, std::function<void()> act) {
        // act holds a bare pointer to the page, which may be closed before the answer comes, so it
        // runs only while the page is alive. Answer 0 is the first button, the yes.
        QPointer<SeriesPage> alive(this);
        dialogs().ask(question, {yes, QStringLiteral("やめる")}, 1, [alive, act](int answer) {
            if (alive && answer == 0) act();
        });
    }

    void askNewSeries() {
        confirm(QStringLiteral("新しいシリーズにしますか？") + oldCardsWarning(),
                QStringLiteral("新しいシリーズにする"), [this] {
                    if (!startNewSeries()) return m_note->setText(kCannotStore);
                    // series() is read after the change, so the note names the new code.
                    m_note->setText(QStringLiteral("シリーズを %1 にしました。\n"
                                                   "このシリーズのカードはまだ印刷していません。")
                                        .arg(series()));
                });
    }

    void askAdopt() {
        // Checked before the question, so the user is never asked about a code that cannot be
        // used, and the question shows it in capitals as it will be stored.
        const QString code = seriesCode(m_code->text());
        if (code.isEmpty()) {
            m_note->setText(
                QStringLiteral("シリーズ番号は英字と数字 1〜16 文字です。変更していません。"));
            return;
        }
        // Code and count are captured by value, so what is stored is what the question named, even
        // if the fields are edited meanwhile.
        const int count = m_count->value();
        confirm(QStringLiteral("シリーズを %1（印刷したカード %2 枚）にしますか？")
                        .arg(code)
                        .arg(count) +
                    (code == series() ? QString() : oldCardsWarning()),
                QStringLiteral("このシリーズにする"), [this, code, count] {
                    // On failure the typed code stays in its field for another try; it is cleared
                    // only on success.
                    if (!adoptSeries(code, count)) return m_note->setText(kCannotStore);
                    m_code->clear();
                    m_note->setText(QStringLiteral("シリーズを %1 にしました。\n"
                                                   "No. 0001〜%2 のカードを確認します。")
                                        .arg(code)
                                        .arg(count, 4, 10, QLatin1Char('0')));
                });
    }

    // Set in the constructor, m_code and m_count by way of makeElsewhere; the widgets have Qt
    // parents within the page and are deleted with it.
    QLabel* m_inUse;
    QLineEdit* m_code;
    QSpinBox* m_count;
    QComboBox* m_pattern;
    QLabel* m_note;
};

}  // namespace

QWidget* makeSeriesPage(const game::Game& game) {
    return new SeriesPage(game);
}

}  // namespace cards
