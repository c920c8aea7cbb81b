/*
 * Raises the soft limit on open files, never above the hard limit.
 */
#include "guests/filelimit.h"

#include <sys/resource.h>

#include <algorithm>
#include <limits>

namespace guests {

int raiseFileLimit(int wanted) {
    rlimit limit{};
    // If the limit cannot be read, wanted is returned as though granted.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
    if (limit.rlim_cur < rlim_t(wanted)) {
        rlimit raised = limit;
        raised.rlim_cur = std::min(rlim_t(wanted), limit.rlim_max);
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    // Capped, since an unlimited value does not fit an int.
    return int(std::min(limit.rlim_cur, rlim_t(std::numeric_limits<int>::max())));
}

}  // namespace guests
