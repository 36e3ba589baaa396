// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/standard_streams.h"

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::array<bool, 3> closedAtStart{};

}  // namespace

void holdClosedStandardStreams()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        closedAtStart[size_t(descriptor)] = true;
        // The lowest free number is this one: the streams below it are open.
        ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
}

bool standardStreamClosed(int descriptor)
{
    return descriptor >= STDIN_FILENO && descriptor <= STDERR_FILENO && closedAtStart[size_t(descriptor)];
}
