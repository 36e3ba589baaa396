// SPDX-License-Identifier: GPL-3.0-or-later
// Open on arbitrary file bytes.
#include "fuzz/checks.h"
#include "fuzz/fault.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    abortOnFault(fuzzchecks::checkOpen(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size))));
    return 0;
}
