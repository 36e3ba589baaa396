// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// Whether the window has the memory to show a melody file. Qt does not
// recover from an allocation that fails while it fills a text document: the
// window would crash and lose the melody it holds. So Open estimates what
// the file will take before it changes anything, and refuses a file that
// will not fit.
namespace openmemory {

// What reading a melody file of these bytes and showing it in the window
// takes at most, in bytes, from its lines and bytes.
qint64 needed(QByteArrayView bytes);

// What this process may still take, in bytes: the least of what its
// address-space and data limits leave it and of the memory the system has
// available.
qint64 available();

// Whether a melody file of these bytes can be shown.
bool fits(QByteArrayView bytes);

}  // namespace openmemory
