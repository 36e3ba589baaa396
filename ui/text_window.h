// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QMainWindow;

// Melody Information: the text read-only, cut off by the window's lower edge.
QMainWindow *createMelodyWindow(const QString &text);
// Print Preview: the report text, editable.
QMainWindow *createPrintPreviewWindow(const QString &text);
