// Draws and synthesises the media that ship with Korimbo into the source tree:
//   korimbo_artwork <source folder> <scratch folder>
// The music is left in the scratch folder as WAV for the encoder.
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include "artwork.h"
#include "sounds.h"

namespace {

bool save(const QImage& picture, const QString& path, const char* format, int quality = -1) {
    QDir().mkpath(QFileInfo(path).path());
    if (picture.save(path, format, quality)) return true;
    QTextStream(stderr) << "cannot write " << path << '\n';
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: korimbo_artwork <source folder> <scratch folder>\n";
        return 2;
    }
    const QDir source(QString::fromLocal8Bit(argv[1]));
    const QDir scratch(QString::fromLocal8Bit(argv[2]));
    bool ok = save(artwork::kete(), source.filePath("app/kete.png"), "PNG");
    ok &= save(artwork::hallBanner(), source.filePath("audience/banner.png"), "PNG");
    ok &= save(artwork::icon(), source.filePath("packaging/korimbo.png"), "PNG");
    // The window's own icon is small: it is decoded on every start, before the first paint.
    ok &= save(artwork::icon().scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation),
               source.filePath("app/windowicon.png"), "PNG");
    for (const auto& prize : artwork::prizes())
        ok &= save(prize.picture, source.filePath("sample/item/" + prize.fileName), "JPG", 90);
    for (const auto& backdrop : artwork::backdrops())
        ok &= save(backdrop.picture, source.filePath("sample/images/" + backdrop.fileName), "JPG",
                   88);
    ok &= sounds::write(sounds::jan(), source.filePath("app/jan.wav"));
    for (const auto& effect : sounds::effects())
        ok &= sounds::write(effect.clip, source.filePath("sample/sound/" + effect.fileName));
    ok &= sounds::write(sounds::music(), scratch.filePath("music.wav"));
    return ok ? 0 : 1;
}
