// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace fixtures {

// A file of the tests' own data folder.
inline QString dataPath(const QString &name)
{
    return QStringLiteral(TUNOVO_TEST_DATA "/") + name;
}

}  // namespace fixtures
