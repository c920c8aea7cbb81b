#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

#include "platform/decoders.h"

namespace {

std::shared_ptr<const QByteArray> bytesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    return std::make_shared<const QByteArray>(file.readAll());
}

// Every sample the decoder gives, read in slices of an odd size as the player's are not.
qsizetype decodedBytes(Decoder& decoder) {
    QByteArray slice(4099, '\0');
    qsizetype total = 0;
    for (qsizetype got; (got = decoder.read(slice.data(), slice.size())) > 0;) {
        if (got % (2 * decoder.channels()) != 0) return -1;
        total += got;
    }
    return total;
}

QByteArray chunk(const char* id, const QByteArray& body) {
    QByteArray bytes(id, 4);
    char size[4];
    qToLittleEndian<quint32>(quint32(body.size()), size);
    bytes.append(size, 4).append(body);
    if (body.size() % 2) bytes.append('\0');
    return bytes;
}

QByteArray wav(quint16 format, quint16 channels, quint16 bits, const QByteArray& before) {
    QByteArray fmt(16, '\0');
    qToLittleEndian<quint16>(format, fmt.data());
    qToLittleEndian<quint16>(channels, fmt.data() + 2);
    qToLittleEndian<quint32>(8000, fmt.data() + 4);
    qToLittleEndian<quint16>(bits, fmt.data() + 14);
    const QByteArray body =
        "WAVE" + chunk("fmt ", fmt) + before + chunk("data", QByteArray(400, 1));
    return chunk("RIFF", body);
}

}  // namespace

class TestDecoders : public QObject {
    Q_OBJECT
private slots:
    void decodesTheFormatsThePlayerPlays_data();
    void decodesTheFormatsThePlayerPlays();
    void wavSkipsChunksOfOddSize();
    void refusesWhatItCannotPlay_data();
    void refusesWhatItCannotPlay();
};

void TestDecoders::decodesTheFormatsThePlayerPlays_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<double>("seconds");
    const QString sounds = QFileInfo(QFINDTESTDATA("../sample/def.txt")).path() + "/sound/";
    QTest::newRow("WAV") << sounds + QStringLiteral("ドラムロール.wav") << 44100 << 1 << 1.90;
    QTest::newRow("Ogg Vorbis") << sounds + QStringLiteral("パーティー.ogg") << 44100 << 1 << 15.0;
    QTest::newRow("MP3, stereo") << QFINDTESTDATA("data/tone.mp3") << 22050 << 2 << 0.5;
}

void TestDecoders::decodesTheFormatsThePlayerPlays() {
    QFETCH(QString, path);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(double, seconds);
    const auto decoder = openDecoder(bytesOf(path));
    QVERIFY2(decoder, qPrintable(path));
    QCOMPARE(int(decoder->rate()), rate);
    QCOMPARE(int(decoder->channels()), channels);
    const double decoded = double(decodedBytes(*decoder)) / (rate * channels * 2);
    // An MP3 encoder pads its frames: within a frame or two of the sound's own length.
    QVERIFY2(std::abs(decoded - seconds) < 0.06, qPrintable(QString::number(decoded)));
}

void TestDecoders::wavSkipsChunksOfOddSize() {
    const auto decoder =
        openDecoder(std::make_shared<const QByteArray>(wav(1, 1, 16, chunk("LIST", "abc"))));
    QVERIFY(decoder);
    QCOMPARE(int(decoder->rate()), 8000);
    QCOMPARE(decodedBytes(*decoder), 400);
}

void TestDecoders::refusesWhatItCannotPlay_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("text") << QByteArray("BINGO\n");
    QTest::newRow("a WAV cut short") << wav(1, 1, 16, {}).left(30);
    QTest::newRow("an 8-bit WAV") << wav(1, 1, 8, {});
    QTest::newRow("a compressed WAV") << wav(2, 1, 16, {});
    QTest::newRow("a WAV of six channels") << wav(1, 6, 16, {});
    QTest::newRow("an Ogg page of nothing") << QByteArray("OggS").append(200, '\0');
    QTest::newRow("an MP3 sync word and noise") << QByteArray("\xff\xfb").append(300, 'x');
    QTest::newRow("an ID3 tag alone") << QByteArray("ID3\x04").append(20, '\0');
}

void TestDecoders::refusesWhatItCannotPlay() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!openDecoder(std::make_shared<const QByteArray>(bytes)));
}

QTEST_MAIN(TestDecoders)
#include "test_decoders.moc"
