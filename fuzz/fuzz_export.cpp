// SPDX-License-Identifier: GPL-3.0-or-later
// A melody file through the exporter's reading and its writers, in memory.
#include "fuzz/checks.h"
#include "fuzz/fault.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    abortOnFault(fuzzchecks::checkExport(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size))));
    return 0;
}
