#pragma once

#include <QString>

// A PEM file of the root certificates the system trusts, for a TLS library that cannot read the
// system's own store; empty where the library finds them itself (OpenSSL on Linux), or where the
// store gave none.
QString systemRootsFile();
