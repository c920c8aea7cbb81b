#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// What the server answers a phone's POST: a status line and a small JSON object.
namespace guests {

struct Answer {
    QByteArray status;
    QJsonObject json;
    QByteArray body() const { return QJsonDocument(json).toJson(QJsonDocument::Compact); }
};

// A refusal the page words itself, by its reason.
inline Answer declined(const QByteArray& status, const char* reason) {
    return {status, {{"reason", QString::fromLatin1(reason)}}};
}

}  // namespace guests
