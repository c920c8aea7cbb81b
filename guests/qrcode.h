#pragma once

#include <QImage>
#include <QString>

// A QR code that a phone's camera turns into the page's address.
namespace guests {

// text as a black-on-white QR code with a quiet zone, each module `module` pixels wide; null
// when text cannot be encoded.
QImage qrCode(const QString& text, int module);

}  // namespace guests
