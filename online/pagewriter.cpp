/*
 * Fills the guests' page template with the MQTT script and the settings, and saves the result
 * where the host chooses. The page text is built first, and an empty one ends the run with a
 * message about the WebSocket address, before the save dialog opens. After that a write that fails
 * is told with its reason, and one that succeeds with the full path.
 */
#include "online/pagewriter.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "online/eventcode.h"
#include "online/setup.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace online {

namespace {

QString resource(const QString& name) {
    QFile file(QStringLiteral(":/online/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The settings as a script's literal: "</" never ends the script early.
QString configOf(const Setup& setup, const QString& topic) {
    // The password stands readable in the written file, so these are the page user's credentials
    // and not those of setup.user, which publishes.
    const QJsonObject config{{"url", setup.socket},
                             {"username", setup.pageUser},
                             {"password", setup.pagePassword},
                             {"topic", topic}};
    // A JSON string may write a slash as "\/", so the value stays the same: "a</b" is written as
    // "a<\/b" and the script reads "a</b" again.
    return QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact))
        .replace(QStringLiteral("</"), QStringLiteral("<\\/"));
}

QString whyNot(files::WriteFault fault) {
    switch (fault) {
        case files::WriteFault::NotAFile:
            return QStringLiteral("そこにあるのは普通のファイルではありません");
        case files::WriteFault::NotAllowed:
            return QStringLiteral("書き込みが許されていません");
        case files::WriteFault::DiskFull:
            return QStringLiteral("ディスクがいっぱいです");
        default:
            return QStringLiteral("書き込みに失敗しました");
    }
}

// Only the part after the last dot counts, in any case: "Page.HTM" stays as it is, "guests.v2"
// becomes "guests.v2.html".
QString withHtmlSuffix(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm")
               ? path
               : path + QStringLiteral(".html");
}

}  // namespace

QString onlinePage(const Setup& setup, const QString& topic) {
    if (!setup.socketAddress().valid()) return {};
    // The settings go in last, so no later replace searches their values for a marker. The null
    // behind the config marker is replaced with it, which puts the object in its place.
    return resource(QStringLiteral("page.html"))
        .replace(QStringLiteral("/*KORIMBO-MQTT*/"), resource(QStringLiteral("mqtt.min.js")))
        .replace(QStringLiteral("/*KORIMBO-CONFIG*/null"), configOf(setup, topic));
}

void writeOnlinePage() {
    // The same topic as the link publishes to; a page written before the event code changed keeps
    // following the old one.
    const QString page = onlinePage(setup(), topicOf(eventCode()));
    if (page.isEmpty()) {
        dialogs().message(
            QStringLiteral("拡張設定 → オンライン配信 に、ページがつなぐ WebSocket "
                           "のアドレス（wss://broker.example.com:8081 のように、"
                           "ws:// か wss:// とポート番号をつけて）を入れてください。"),
            {});
        return;
    }
    const QString chosen =
        dialogs().saveFile(QStringLiteral("bingo-online.html"), QStringLiteral("HTML (*.html)"));
    if (chosen.isEmpty()) return;
    const QString path = withHtmlSuffix(chosen);
    files::WriteFault fault = files::WriteFault::None;
    if (!files::writeLines(path, page.split(QLatin1Char('\n')), &fault)) {
        dialogs().message(
            QStringLiteral("「%1」に書き出せませんでした：%2。").arg(path, whyNot(fault)), {});
        return;
    }
    dialogs().message(
        QStringLiteral("オンライン用ページを「%1」に書き出しました。参加者が開けるウェブサーバーに"
                       "置いてください。")
            .arg(QFileInfo(path).absoluteFilePath()),
        {});
}

}  // namespace online
