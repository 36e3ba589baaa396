// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What holds for the whole process rather than for one window. The program
// sets it where it starts, once its QApplication exists and before its first
// window; tests that want the program's look or its writes set it the same
// way.
namespace process_settings {

// Where a design font is missing, the metric-compatible one that Debian
// installs stands in, and every window, menus and lists included, uses the
// design font.
void useDesignFonts();

// A write past the process's file-size limit fails like one on a full disk:
// SIGXFSZ would otherwise end the program in the middle of a save.
void ignoreFileSizeSignal();

// Both of the above.
void apply();

}  // namespace process_settings
