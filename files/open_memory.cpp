// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/open_memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include <sys/resource.h>

namespace openmemory {

namespace {

// What Open and the listing's text box take for each line and each byte of
// the file at the peak of Open, measured once with the real window on Qt's
// offscreen platform with the fake file dialog, a fresh process for each
// file: the peak address space (VmPeak) after Open and the refresh that
// fills the box, less the address space (VmSize) before. A file of 999,034
// lines of "C" TAB "1" (5.0 MB) took 296 MiB, one of 12,034 lines of 1,000
// bytes (12.0 MB) 114 MiB: 262 bytes a line and 9.7 a byte, here a quarter
// more. The same figures give 97% of what 500,034 short lines took and 88%
// of what 100,034 lines of 100 bytes took.
constexpr qint64 kBytesPerLine = 330;
constexpr qint64 kBytesPerByte = 12;
// Room for what the window does besides, so that an Open that only just
// fits leaves it able to go on.
constexpr qint64 kReserve = 16 * 1024 * 1024;

constexpr qint64 kUnknown = std::numeric_limits<qint64>::max();
constexpr qint64 kKibibyte = 1024;

// The value in kB of the line that starts with label ("VmSize:") in a file
// of /proc, or -1 when it cannot be read.
qint64 kibibytesIn(const char *path, const char *label)
{
    FILE *file = std::fopen(path, "re");
    if (!file)
        return -1;
    char line[256];
    qint64 value = -1;
    const size_t length = std::strlen(label);
    while (std::fgets(line, sizeof line, file)) {
        long long found = 0;
        if (std::strncmp(line, label, length) == 0 && std::sscanf(line + length, "%lld", &found) == 1) {
            value = found;
            break;
        }
    }
    std::fclose(file);
    return value;
}

// What a limit leaves above the use that it counts, in kB in /proc/self/status.
qint64 leftUnder(int resource, const char *usage)
{
    rlimit limit {};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kUnknown;
    const qint64 used = kibibytesIn("/proc/self/status", usage);
    if (used < 0)
        return kUnknown;
    return qint64(limit.rlim_cur) - used * kKibibyte;
}

}  // namespace

qint64 needed(QByteArrayView bytes)
{
    // A line ends in CR LF, or in CR or LF alone.
    const qint64 lines = std::max(bytes.count('\n'), bytes.count('\r')) + 1;
    return kBytesPerLine * lines + kBytesPerByte * bytes.size() + kReserve;
}

qint64 available()
{
    const qint64 system = kibibytesIn("/proc/meminfo", "MemAvailable:");
    return std::min({leftUnder(RLIMIT_AS, "VmSize:"), leftUnder(RLIMIT_DATA, "VmData:"),
                     system < 0 ? kUnknown : system * kKibibyte});
}

bool fits(QByteArrayView bytes)
{
    return needed(bytes) <= available();
}

}  // namespace openmemory
