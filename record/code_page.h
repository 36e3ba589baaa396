// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text files are 8-bit Windows-1252. The table is our own rather than Qt's
// QStringEncoder("windows-1252") for two reasons: Qt's encoder writes the
// control character SUB (0x1A) for a character it cannot encode, which a file
// cannot tell apart from a real 0x1A, where melody files write "?"; and the
// named codecs exist only in Qt builds with ICU. Where Qt's converter is
// available, the tests check that both agree on every byte.
namespace codepage {

// Each character becomes one byte; a character the code page cannot hold
// becomes "?" (one "?" for a character outside the Basic Multilingual Plane).
QByteArray encode(QStringView text);

// Each byte becomes one character. The five bytes that the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same value, and encode back to their byte, so no byte is lost.
QString decode(QByteArrayView bytes);

}  // namespace codepage
