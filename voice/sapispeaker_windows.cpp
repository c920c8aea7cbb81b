#include <windows.h>
// windows.h first: sapi.h relies on it.
#include <sapi.h>
#include <wrl/client.h>

#include <QWinEventNotifier>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "voice/speaker.h"

namespace voice {

namespace {

using Microsoft::WRL::ComPtr;

// Japanese, as SAPI's voice attributes name it.
constexpr wchar_t kJapanese[] = L"Language=411";

// The name a voice is offered under: its token's description.
QString nameOf(ISpObjectToken* token) {
    LPWSTR name = nullptr;
    if (FAILED(token->GetStringValue(nullptr, &name)) || !name) return {};
    const QString result = QString::fromWCharArray(name);
    CoTaskMemFree(name);
    return result;
}

void release(SPEVENT& event) {
    if (event.elParamType == SPET_LPARAM_IS_POINTER || event.elParamType == SPET_LPARAM_IS_STRING)
        CoTaskMemFree(reinterpret_cast<void*>(event.lParam));
    else if (event.elParamType == SPET_LPARAM_IS_TOKEN ||
             event.elParamType == SPET_LPARAM_IS_OBJECT)
        reinterpret_cast<IUnknown*>(event.lParam)->Release();
}

// Windows' own speech (SAPI) with the Japanese voices Japanese Windows ships, started on first
// use. It speaks asynchronously and tells the end of each text through an event the program's
// loop watches, so the game never waits for it.
class SapiSpeaker final : public Speaker {
public:
    ~SapiSpeaker() override {
        if (m_voice) m_voice->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
        m_notifier.reset();
        m_tokens.clear();
        m_voice.Reset();
        if (m_com) CoUninitialize();
    }

    QString missing() override {
        start();
        return m_missing;
    }

    QStringList voices() override {
        start();
        return m_names;
    }

    void say(const QString& kana, const Delivery& how) override {
        start();
        m_awaited.reset();
        if (!m_missing.isEmpty() || !speak(kana, how)) emit finished();
    }

    void stop() override {
        m_awaited.reset();
        if (m_voice) m_voice->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, nullptr);
    }

private:
    void start() {
        if (m_started) return;
        m_started = true;
        m_com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        m_missing =
            QStringLiteral("音声合成エンジンがないため、録音のある番号だけを読み上げます。");
        if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                    reinterpret_cast<void**>(m_voice.GetAddressOf()))) ||
            !listen())
            return;
        findJapaneseVoices();
        if (m_tokens.empty()) {
            m_missing =
                QStringLiteral("日本語の音声がないため、録音のある番号だけを読み上げます。");
            return;
        }
        m_missing.clear();
    }

    // Only the end of each text is asked for; the event's handle belongs to the voice.
    bool listen() {
        const ULONGLONG interest = SPFEI(SPEI_END_INPUT_STREAM);
        if (FAILED(m_voice->SetInterest(interest, interest)) ||
            FAILED(m_voice->SetNotifyWin32Event()))
            return false;
        const HANDLE event = m_voice->GetNotifyEventHandle();
        if (!event || event == INVALID_HANDLE_VALUE) return false;
        m_notifier = std::make_unique<QWinEventNotifier>(event);
        connect(m_notifier.get(), &QWinEventNotifier::activated, this, [this] { takeEvents(); });
        return true;
    }

    void findJapaneseVoices() {
        ComPtr<ISpObjectTokenCategory> category;
        ComPtr<IEnumSpObjectTokens> found;
        if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL,
                                    IID_ISpObjectTokenCategory,
                                    reinterpret_cast<void**>(category.GetAddressOf()))) ||
            FAILED(category->SetId(SPCAT_VOICES, FALSE)) ||
            FAILED(category->EnumTokens(kJapanese, nullptr, found.GetAddressOf())))
            return;
        ComPtr<ISpObjectToken> token;
        while (found->Next(1, token.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
            m_names << nameOf(token.Get());
            m_tokens.push_back(token);
        }
    }

    bool speak(const QString& kana, const Delivery& how) {
        ISpObjectToken* chosen = m_tokens.front().Get();
        for (size_t i = 0; i < m_tokens.size(); ++i)
            if (m_names[qsizetype(i)] == how.voice) chosen = m_tokens[i].Get();
        m_voice->SetVoice(chosen);
        m_voice->SetRate(long(std::lround(std::clamp(how.rate, -1.0, 1.0) * 10)));
        m_voice->SetVolume(USHORT(std::lround(std::clamp(how.volume, 0.0, 1.0) * 100)));
        // The text is never read as SAPI's markup: a prize's name cannot change the voice.
        const std::wstring text = kana.toStdWString();
        ULONG stream = 0;
        if (FAILED(m_voice->Speak(text.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML,
                                  &stream)))
            return false;
        m_awaited = stream;
        return true;
    }

    // A text that was stopped may still report its end: only the awaited text's end counts.
    void takeEvents() {
        SPEVENT event{};
        ULONG fetched = 0;
        while (SUCCEEDED(m_voice->GetEvents(1, &event, &fetched)) && fetched == 1) {
            const bool awaitedEnd = event.eEventId == SPEI_END_INPUT_STREAM && m_awaited &&
                                    event.ulStreamNum == *m_awaited;
            release(event);
            if (!awaitedEnd) continue;
            m_awaited.reset();
            emit finished();
        }
    }

    bool m_started = false;
    bool m_com = false;
    ComPtr<ISpVoice> m_voice;
    std::unique_ptr<QWinEventNotifier> m_notifier;
    std::vector<ComPtr<ISpObjectToken>> m_tokens;
    QStringList m_names;
    QString m_missing;
    std::optional<ULONG> m_awaited;
};

}  // namespace

std::unique_ptr<Speaker> fallbackSpeaker() {
    return std::make_unique<SapiSpeaker>();
}

}  // namespace voice
