#pragma once

#include <QString>
#include <atomic>
#include <memory>

class Sound {
public:
    virtual ~Sound() = default;
    virtual void play() = 0;
    virtual void playLooping() = 0;
    virtual void stop() = 0;
};

class SoundBackend {
public:
    virtual ~SoundBackend() = default;
    // Nothing unless the file is an audio file (resource paths starting with ":" included).
    virtual std::unique_ptr<Sound> open(const QString& path) = 0;
    // A short WAV file to be heard the moment it is played (a call made ahead); as open where
    // the back end has no quicker way.
    virtual std::unique_ptr<Sound> openShort(const QString& path) { return open(path); }
    // A call (the host's recording of a number): heard over the others, never ducked.
    virtual std::unique_ptr<Sound> openCall(const QString& path) { return open(path); }
    // While on, every other sound plays quieter, so the call speaking stands out.
    virtual void duck(bool on) { Q_UNUSED(on); }
};

class MediaThread;
struct DuckedSounds;

// Plays through Qt Multimedia on a thread of its own, so a sound server that dies or never
// answers leaves the game playing; the media player is made on first play, not on open. Where the
// program plays a format through its own player (platform/ownsound.h), that player plays it.
class QtSoundBackend final : public SoundBackend {
public:
    QtSoundBackend();
    ~QtSoundBackend() override;
    std::unique_ptr<Sound> open(const QString& path) override;
    std::unique_ptr<Sound> openShort(const QString& path) override;
    std::unique_ptr<Sound> openCall(const QString& path) override;
    void duck(bool on) override;

private:
    std::shared_ptr<MediaThread>& thread();
    std::unique_ptr<Sound> open(const QString& path, bool ducks);

    std::shared_ptr<MediaThread> m_thread;
    std::shared_ptr<DuckedSounds> m_ducking;
    // The volume of the ducked sounds the program plays itself.
    std::shared_ptr<std::atomic<float>> m_ownVolume;
    // The changes of the default output, which the sounds the program plays itself follow.
    std::shared_ptr<std::atomic<quint64>> m_defaultChanges;
    std::shared_ptr<void> m_defaultWatch;
    bool m_ducked = false;
};

std::unique_ptr<Sound> openSound(const QString& path);
std::unique_ptr<Sound> openShortSound(const QString& path);
std::unique_ptr<Sound> openCallSound(const QString& path);
void duckSounds(bool on);
bool isAudioFile(const QString& path);
