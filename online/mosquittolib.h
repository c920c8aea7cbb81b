#pragma once

#include <mosquitto.h>

#include <QString>

namespace online {

// libmosquitto's calls that the link makes. The library is opened the first time the online page
// connects, so a start that never goes online loads neither it nor the TLS library it brings.
struct Mosquitto {
    decltype(&::mosquitto_new) newClient;
    decltype(&::mosquitto_destroy) destroy;
    decltype(&::mosquitto_int_option) intOption;
    decltype(&::mosquitto_username_pw_set) usernamePwSet;
    decltype(&::mosquitto_tls_set) tlsSet;
    decltype(&::mosquitto_connect_callback_set) connectCallbackSet;
    decltype(&::mosquitto_message_callback_set) messageCallbackSet;
    decltype(&::mosquitto_connect_async) connectAsync;
    decltype(&::mosquitto_disconnect) disconnect;
    decltype(&::mosquitto_subscribe) subscribe;
    decltype(&::mosquitto_unsubscribe) unsubscribe;
    decltype(&::mosquitto_unsubscribe_callback_set) unsubscribeCallbackSet;
    decltype(&::mosquitto_publish) publish;
    decltype(&::mosquitto_socket) socket;
    decltype(&::mosquitto_loop_read) loopRead;
    decltype(&::mosquitto_loop_write) loopWrite;
    decltype(&::mosquitto_loop_misc) loopMisc;
    decltype(&::mosquitto_want_write) wantWrite;
    decltype(&::mosquitto_strerror) strerror;
    decltype(&::mosquitto_connack_string) connackString;
};

// The opened library, initialised once; null when it cannot be opened.
const Mosquitto* mosquittoLib();

// What the host is told when it cannot be opened.
QString mosquittoMissing();

}  // namespace online
