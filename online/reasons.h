#pragma once

#include <QString>

// Why the broker cannot be reached, in the host's words: what is known of it in Japanese, with
// the library's or the broker's own words after it.
namespace online::reasons {

// A libmosquitto result (MOSQ_ERR_…), error being errno for MOSQ_ERR_ERRNO.
QString ofResult(int result, int error, const QString& words);
// The broker's answer to the connect (a CONNACK code other than 0).
QString ofRefusal(int code, const QString& words);

}  // namespace online::reasons
