#pragma once

#include <QByteArray>
#include <memory>

// Audio decoded to interleaved 16-bit samples, a slice at a time.
class Decoder {
public:
    virtual ~Decoder() = default;
    quint32 rate() const { return m_rate; }
    quint8 channels() const { return m_channels; }
    // Up to size bytes of whole samples into into; 0 at the end or at a fault in the stream.
    virtual qsizetype read(char* into, qsizetype size) = 0;

protected:
    qsizetype wholeSamples(qsizetype size) const {
        return size / (2 * m_channels) * (2 * m_channels);
    }

    quint32 m_rate = 0;
    quint8 m_channels = 0;
};

// A decoder of a WAV, Ogg Vorbis or MP3 file's bytes, of one or two channels; nothing for
// anything else.
std::unique_ptr<Decoder> openDecoder(std::shared_ptr<const QByteArray> encoded);
