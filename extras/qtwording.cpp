#include "extras/qtwording.h"

#include <QCoreApplication>
#include <QTranslator>

namespace extras {

namespace {

struct Correction {
    const char* context;
    const char* source;
    const char* text;
};

// Each source text of Qt's, in its context, with the Japanese it should have.
constexpr Correction kCorrections[] = {
    {"QShortcut", "Backspace", "Backspace"},
};

class QtWording final : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char*, int) const override {
        for (const Correction& correction : kCorrections)
            if (qstrcmp(context, correction.context) == 0 &&
                qstrcmp(source, correction.source) == 0)
                return QString::fromUtf8(correction.text);
        return {};
    }
};

}  // namespace

void correctQtWording() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // Qt's own translators are children of the application too: ours is found by its name.
    const QString name = QStringLiteral("korimboWording");
    auto* wording = app->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly);
    if (wording) {
        app->removeTranslator(wording);
    } else {
        wording = new QtWording(app);
        wording->setObjectName(name);
    }
    // The translation installed last is asked first.
    app->installTranslator(wording);
}

}  // namespace extras
