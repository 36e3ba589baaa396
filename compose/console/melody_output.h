// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// Where composed melodies go: files in a folder, or standard output.
namespace melodyoutput {

// The name of melody number (from 1) of count: melody-001.tnf, or with more
// digits when count needs them, so that the names sort in their order.
QString fileName(int number, int count);

// Writes the melodies into folder, which is made when it is missing, each
// under its fileName. All or nothing: every file is written in full before
// any takes its place, and whatever stands under a file's name (an earlier
// melody, a link, a pipe) is replaced, never written through. stopRequested
// is asked between files; when it says yes, nothing is written. Returns why
// it failed, or nothing.
QString writeFiles(const QString &folder, const std::vector<QByteArray> &melodies,
                   const std::function<bool()> &stopRequested);

// Writes one melody to standard output. Returns why it failed, or nothing.
QString writeToStandardOutput(const QByteArray &melody);

}  // namespace melodyoutput
