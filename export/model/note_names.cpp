// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/model/note_names.h"

#include "core/modes.h"
#include "export/model/key_spelling.h"

namespace notenames {

QString accidentals(int alter)
{
    return QString(qAbs(alter), alter > 0 ? u'\u266f' : u'\u266d');
}

QString noteName(const SpelledPitch &pitch)
{
    return QLatin1Char(pitch.step) + accidentals(pitch.alter);
}

QString keyTitle(const KeySignature &key)
{
    return noteName(rootOf(key)) + u' ' + QLatin1String(modes::kModes[key.modeIndex].title);
}

SpelledPitch rootOf(const KeySignature &key)
{
    return spelling::spell(60 + key.root, key);
}

}  // namespace notenames
