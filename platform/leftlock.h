#pragma once

class QLockFile;

// Removes a lock file that the system can tell at once no running program holds; false where it
// cannot tell, or the lock is held. Windows refuses to remove a lock file its holder keeps open;
// elsewhere a lock is known to be left only when it names this very process on this computer
// (Wine, and a sandbox, give a program started again the number its crashed copy had).
bool removeLeftLock(QLockFile& lock);
