// SPDX-License-Identifier: GPL-3.0-or-later
// The whole Open through the main window, offscreen, on arbitrary input.
#include "fuzz/checks.h"
#include "fuzz/fault.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>

// Font set-up in fontconfig keeps caches to the end of the process, which
// LeakSanitizer would report on every run; the program's own leaks are
// still reported.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static int qtArgc = 3;
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    static char *qtArgv[] = {(*argv)[0], platformOption, offscreen, nullptr};
    (void)argc;
    new QApplication(qtArgc, qtArgv);  // lives as long as the process
    // The window and the fonts are set up once, here, so that the first
    // input's time is its own.
    abortOnFault(fuzzchecks::checkOpenInWindow(QByteArrayView()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    abortOnFault(fuzzchecks::checkOpenInWindow(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size))));
    return 0;
}
