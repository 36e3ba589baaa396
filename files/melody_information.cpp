// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/melody_information.h"

#include "core/main_state.h"

#include <QStringList>

QString melodyInformationText(const MainState &state)
{
    const QString rule(40, QLatin1Char('-'));
    QStringList lines = {
        QStringLiteral("Melody Information"), rule, QString(),
        QStringLiteral("Numbers of Notes in loop"), rule, state.lblTopNum, QString(),
        QStringLiteral("Time Signature"), rule, state.lblBottemNum, QString(),
        QStringLiteral("Melody Mode"), rule, state.lblModeVal, QString(),
        QStringLiteral("Melody Key"), rule, state.lblKeyVal, QString(),
        QStringLiteral("Notes in the Key"), rule,
    };
    for (const QString &name : state.lblnote)
        lines.append(name);
    return lines.join(QLatin1String("\r\n"));
}
