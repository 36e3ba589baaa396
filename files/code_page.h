#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text files are 8-bit Windows-1252. The table is our own, so the program
// does not depend on the platform's codec support.
namespace codepage {

// Each character becomes one byte; a character the code page cannot hold
// becomes "?" (one "?" for a character outside the Basic Multilingual Plane).
QByteArray encode(QStringView text);

// Each byte becomes one character. The five bytes that the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same value, and encode back to their byte, so no byte is lost.
QString decode(QByteArrayView bytes);

}  // namespace codepage
