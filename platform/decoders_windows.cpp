#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <cstring>

#include "platform/decoders.h"
#include "platform/wavfile.h"

namespace {

class WavDecoder final : public Decoder {
public:
    explicit WavDecoder(Pcm pcm) : m_pcm(std::move(pcm)) {
        m_rate = m_pcm.rate;
        m_channels = m_pcm.channels;
    }

    qsizetype read(char* into, qsizetype size) override {
        const qsizetype length = std::min(wholeSamples(size), m_pcm.samples.size() - m_at);
        std::memcpy(into, m_pcm.samples.constData() + m_at, size_t(length));
        m_at += length;
        return length;
    }

private:
    Pcm m_pcm;
    qsizetype m_at = 0;
};

// libvorbisfile reads the file's bytes from memory through these.
struct Reading {
    std::shared_ptr<const QByteArray> bytes;
    qsizetype at = 0;
};

size_t readBytes(void* into, size_t size, size_t count, void* source) {
    auto* reading = static_cast<Reading*>(source);
    const qsizetype wanted = qsizetype(size * count);
    const qsizetype length = std::min(wanted, reading->bytes->size() - reading->at);
    std::memcpy(into, reading->bytes->constData() + reading->at, size_t(length));
    reading->at += length;
    return size == 0 ? 0 : size_t(length) / size;
}

int seekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* reading = static_cast<Reading*>(source);
    const qsizetype from = whence == SEEK_CUR   ? reading->at
                           : whence == SEEK_END ? reading->bytes->size()
                                                : 0;
    if (from + offset < 0 || from + offset > reading->bytes->size()) return -1;
    reading->at = qsizetype(from + offset);
    return 0;
}

long tellBytes(void* source) {
    return long(static_cast<Reading*>(source)->at);
}

class VorbisDecoder final : public Decoder {
public:
    explicit VorbisDecoder(std::shared_ptr<const QByteArray> encoded)
        : m_reading{std::move(encoded)} {
        const ov_callbacks callbacks{readBytes, seekBytes, nullptr, tellBytes};
        m_open = ov_open_callbacks(&m_reading, &m_file, nullptr, 0, callbacks) == 0;
        if (!m_open) return;
        const vorbis_info* info = ov_info(&m_file, -1);
        if (info && info->channels >= 1 && info->channels <= 2) {
            m_rate = quint32(info->rate);
            m_channels = quint8(info->channels);
        }
    }
    ~VorbisDecoder() override {
        if (m_open) ov_clear(&m_file);
    }

    qsizetype read(char* into, qsizetype size) override {
        size = wholeSamples(size);
        qsizetype length = 0;
        while (length < size) {
            int section = 0;
            const long got = ov_read(&m_file, into + length, int(size - length), 0, 2, 1, &section);
            if (got == OV_HOLE) continue;
            if (got <= 0) break;
            length += got;
        }
        return length;
    }

private:
    Reading m_reading;
    OggVorbis_File m_file{};
    bool m_open = false;
};

class Mp3Decoder final : public Decoder {
public:
    explicit Mp3Decoder(std::shared_ptr<const QByteArray> encoded)
        : m_encoded(std::move(encoded)), m_handle(mpg123_new(nullptr, nullptr)) {
        if (!m_handle) return;
        mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        mpg123_format_none(m_handle);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_open_feed(m_handle) != MPG123_OK ||
            mpg123_feed(m_handle, reinterpret_cast<const unsigned char*>(m_encoded->constData()),
                        size_t(m_encoded->size())) != MPG123_OK)
            return;
        size_t none = 0;
        if (mpg123_read(m_handle, nullptr, 0, &none) != MPG123_NEW_FORMAT) return;
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK) return;
        m_rate = quint32(rate);
        m_channels = quint8(channels);
    }
    ~Mp3Decoder() override { mpg123_delete(m_handle); }

    qsizetype read(char* into, qsizetype size) override {
        size = wholeSamples(size);
        qsizetype length = 0;
        while (length < size) {
            size_t got = 0;
            const int status =
                mpg123_read(m_handle, reinterpret_cast<unsigned char*>(into + length),
                            size_t(size - length), &got);
            length += qsizetype(got);
            if (status != MPG123_OK && status != MPG123_NEW_FORMAT) break;
        }
        return length;
    }

private:
    std::shared_ptr<const QByteArray> m_encoded;
    mpg123_handle* m_handle;
};

// An ID3 tag or an MPEG audio frame's sync word: mpg123 would find stray frames in other files.
bool startsLikeMp3(const QByteArray& encoded) {
    return encoded.startsWith("ID3") || (encoded.size() >= 2 && quint8(encoded[0]) == 0xff &&
                                         (quint8(encoded[1]) & 0xe0) == 0xe0);
}

template <typename Kind>
std::unique_ptr<Decoder> ifPlayable(std::unique_ptr<Kind> decoder) {
    if (decoder->rate() == 0) return nullptr;
    return decoder;
}

}  // namespace

std::unique_ptr<Decoder> openDecoder(std::shared_ptr<const QByteArray> encoded) {
    if (!encoded || encoded->isEmpty()) return nullptr;
    if (encoded->startsWith("RIFF")) {
        Pcm pcm = readWav(*encoded);
        if (pcm.rate == 0) return nullptr;
        return std::make_unique<WavDecoder>(std::move(pcm));
    }
    if (encoded->startsWith("OggS")) return ifPlayable(std::make_unique<VorbisDecoder>(encoded));
    if (startsLikeMp3(*encoded)) return ifPlayable(std::make_unique<Mp3Decoder>(encoded));
    return nullptr;
}
