// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modes.h"

namespace modes {

QStringList listEntries()
{
    QStringList entries;
    // Reserving room for all seven entries first means the appends below never reallocate.
    entries.reserve(qsizetype(kModes.size()));
    for (const Mode &mode : kModes)
        entries.append(QLatin1String(mode.name));
    return entries;
}

std::optional<int> indexOf(const QString &name)
{
    for (int index = 0; index < int(kModes.size()); ++index) {
        // The match is exact and case-sensitive, so only the list's spelling "Phygian", not
        // "Phrygian", finds index 2.
        if (name == QLatin1String(kModes[index].name))
            return index;
    }
    return std::nullopt;
}

}  // namespace modes
