#include <QStandardPaths>

#include "platform/files.h"
#include "voice/choosingspeaker.h"
#include "voice/jtalkspeaker.h"
#include "voice/speaker.h"

namespace voice {

std::unique_ptr<Speaker> engineSpeaker() {
    const jtalk::Layout layout = jtalk::systemLayout();
    const QString hostVoices = files::child(files::appChild(QStringLiteral("sound")), "voice");
    const auto install = jtalk::find(layout);
    QList<jtalk::Voice> voices;
    std::unique_ptr<JTalkSpeaker> jtalk;
    if (install) voices = jtalk::voices(layout, hostVoices);
    if (!voices.isEmpty()) {
        const QString calls =
            files::child(QStandardPaths::writableLocation(QStandardPaths::CacheLocation), "calls");
        jtalk = std::make_unique<JTalkSpeaker>(jtalkSynthesis(*install, calls));
    }
    return std::make_unique<ChoosingSpeaker>(std::move(jtalk), voices, fallbackSpeaker);
}

}  // namespace voice
