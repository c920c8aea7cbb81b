/*
 * Builds the settings page and ties its controls straight to the stored settings: a change is
 * stored at once, and the trial button reads them back through delivery when clicked. What depends
 * on the engine is filled in by one function, run once while building and again whenever the
 * speaker reports a change. The lambdas hold the speaker by reference, so it must outlive the
 * page.
 */
#include "voice/settingspage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "extras/extrasettings.h"
#include "voice/settings.h"
#include "voice/speaker.h"

namespace voice {

namespace {

const QString kTrial = QStringLiteral("にじゅうさん");

QCheckBox* addSwitch(QVBoxLayout* layout, const QString& text, const QString& key, bool value) {
    auto* box = new QCheckBox(text);
    // Set before the connection is made, so building the page stores nothing. The lambda copies
    // key because it outlives this call.
    box->setChecked(value);
    QObject::connect(box, &QCheckBox::toggled, box, [key](bool on) { extras::store(key, on); });
    layout->addWidget(box);
    return box;
}

QSlider* slider(const QString& key, int low, int high, int value) {
    auto* bar = new QSlider(Qt::Horizontal);
    bar->setRange(low, high);
    bar->setValue(value);
    QObject::connect(bar, &QSlider::valueChanged, bar, [key](int v) { extras::store(key, v); });
    return bar;
}

QComboBox* voiceList() {
    auto* list = new QComboBox;
    // activated comes only from the user's choice, so clearing and refilling the list does not
    // overwrite the stored voice.
    QObject::connect(list, &QComboBox::activated, list, [list](int row) {
        extras::store(settings::kVoice, list->itemData(row).toString());
    });
    return list;
}

void fillVoices(QComboBox* list, const QStringList& voices) {
    list->clear();
    list->addItem(QStringLiteral("標準"), QString());
    for (const QString& name : voices) list->addItem(name, name);
    // findData gives -1 for a stored voice that is not on offer; the first row is then shown, and
    // the stored name stays as it is.
    list->setCurrentIndex(qMax(0, list->findData(extras::text(settings::kVoice))));
}

}  // namespace

QWidget* settingsPage(Speaker& speaker) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    addSwitch(layout, QStringLiteral("番号を読み上げる"), settings::kOn, settings::on());
    auto* note = new QLabel;
    note->setObjectName(QStringLiteral("missing"));
    layout->addWidget(note);
    auto* given = new QLabel;
    given->setObjectName(QStringLiteral("notes"));
    given->setWordWrap(true);
    layout->addWidget(given);
    addSwitch(layout, QStringLiteral("列の文字も読む（出現最大数 75 のとき）"), settings::kLetter,
              settings::letter());
    addSwitch(layout, QStringLiteral("景品も読み上げる"), settings::kPrizes, settings::prizes());
    auto* form = new QFormLayout;
    QComboBox* voices = voiceList();
    auto* trial = new QPushButton(QStringLiteral("試聴"));
    QObject::connect(trial, &QPushButton::clicked, trial,
                     [&speaker] { speaker.say(kTrial, settings::delivery()); });
    auto* voiceRow = new QHBoxLayout;
    voiceRow->addWidget(voices, 1);
    voiceRow->addWidget(trial);
    form->addRow(QStringLiteral("声"), voiceRow);
    form->addRow(QStringLiteral("速さ"), slider(settings::kRate, -settings::kRateSteps,
                                                settings::kRateSteps, settings::rate()));
    form->addRow(QStringLiteral("音量"), slider(settings::kVolume, 0, 100, settings::volume()));
    // The form gets a widget of its own so that voice, rate, volume and trial can be disabled
    // together while the switches stay usable.
    auto* engine = new QWidget;
    engine->setLayout(form);
    layout->addWidget(engine);
    auto* recordings = new QLabel(
        QStringLiteral("sound/voice/23.wav のような録音があれば、その番号は録音で読み上げます。"));
    recordings->setWordWrap(true);
    layout->addWidget(recordings);
    layout->addStretch();
    // The engine may still be starting: the page follows it when it is ready.
    auto show = [&speaker, note, given, engine, voices] {
        // Asking starts the engine, so opening the page does too.
        const QString missing = speaker.missing();
        note->setText(missing);
        note->setVisible(!missing.isEmpty());
        const QStringList notes = speaker.notes();
        given->setText(notes.join('\n'));
        given->setVisible(!notes.isEmpty());
        engine->setEnabled(missing.isEmpty());
        fillVoices(voices, speaker.voices());
    };
    show();
    // With page as the context the connection ends with it, so show cannot reach deleted labels.
    QObject::connect(&speaker, &Speaker::changed, page, show);
    return page;
}

}  // namespace voice
