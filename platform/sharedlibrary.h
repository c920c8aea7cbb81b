#pragma once

#include <QString>

// A library the program opens only when a feature first needs it: on Linux a Debian package's,
// on Windows a DLL shipped beside the program and named as mingw names the libraries it builds.

// The name QLibrary is given for the library called name ("mosquitto").
QString sharedLibraryName(const QString& name);

// What the host is told to do when it will not open; package is the Debian package that brings it.
QString sharedLibraryRemedy(const QString& package);
