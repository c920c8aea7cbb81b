#include <QLockFile>

#include "platform/leftlock.h"

// A lock's holder keeps its file open without sharing its removal, for as long as it lives, on
// this computer or on another through a shared folder.
bool removeLeftLock(QLockFile& lock) {
    return lock.removeStaleLockFile();
}
