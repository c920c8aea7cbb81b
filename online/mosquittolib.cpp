#include "online/mosquittolib.h"

#include <QLibrary>
#include <optional>

#include "platform/sharedlibrary.h"

namespace online {

namespace {

template <typename Call>
bool resolve(QLibrary& library, const char* name, Call& call) {
    call = reinterpret_cast<Call>(library.resolve(name));
    return call != nullptr;
}

std::optional<Mosquitto> open() {
    QLibrary library(sharedLibraryName(QStringLiteral("mosquitto")), 1);
    if (!library.load()) return std::nullopt;
    Mosquitto lib{};
    decltype(&::mosquitto_lib_init) init = nullptr;
    const bool found =
        resolve(library, "mosquitto_lib_init", init) &&
        resolve(library, "mosquitto_new", lib.newClient) &&
        resolve(library, "mosquitto_destroy", lib.destroy) &&
        resolve(library, "mosquitto_int_option", lib.intOption) &&
        resolve(library, "mosquitto_username_pw_set", lib.usernamePwSet) &&
        resolve(library, "mosquitto_tls_set", lib.tlsSet) &&
        resolve(library, "mosquitto_connect_callback_set", lib.connectCallbackSet) &&
        resolve(library, "mosquitto_message_callback_set", lib.messageCallbackSet) &&
        resolve(library, "mosquitto_connect_async", lib.connectAsync) &&
        resolve(library, "mosquitto_disconnect", lib.disconnect) &&
        resolve(library, "mosquitto_subscribe", lib.subscribe) &&
        resolve(library, "mosquitto_unsubscribe", lib.unsubscribe) &&
        resolve(library, "mosquitto_unsubscribe_callback_set", lib.unsubscribeCallbackSet) &&
        resolve(library, "mosquitto_publish", lib.publish) &&
        resolve(library, "mosquitto_socket", lib.socket) &&
        resolve(library, "mosquitto_loop_read", lib.loopRead) &&
        resolve(library, "mosquitto_loop_write", lib.loopWrite) &&
        resolve(library, "mosquitto_loop_misc", lib.loopMisc) &&
        resolve(library, "mosquitto_want_write", lib.wantWrite) &&
        resolve(library, "mosquitto_strerror", lib.strerror) &&
        resolve(library, "mosquitto_connack_string", lib.connackString);
    // An older library without every call is no library for the link; the loaded one stays
    // loaded for the rest of the run either way.
    if (!found || init() != MOSQ_ERR_SUCCESS) return std::nullopt;
    return lib;
}

}  // namespace

const Mosquitto* mosquittoLib() {
    // Links start on threads of their own; the first one opens the library for all of them.
    static const std::optional<Mosquitto> lib = open();
    return lib ? &*lib : nullptr;
}

QString mosquittoMissing() {
    return QStringLiteral("MQTT のライブラリ libmosquitto を読み込めません。") +
           sharedLibraryRemedy(QStringLiteral("libmosquitto1"));
}

}  // namespace online
