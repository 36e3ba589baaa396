/*
 * Builds the opening text of a record from four label fields of the state: the settings under
 * their headings, then the heading of the key values. It also builds the heading of the melody.
 * Every line ends with CR LF.
 */
#include "files/record_text.h"

#include "core/main_state.h"

namespace recordtext {

using listing::kCrLf;

QString settingsLines(const MainState &state)
{
    QString text = QStringLiteral(" ") + kCrLf + kCrLf;
    const auto section = [&](const QString &heading, const QString &value) {
        text += heading + kCrLf + kDashes + kCrLf + value + kCrLf + kCrLf;
    };
    section(QStringLiteral("Melody Length"), state.lblTopNum);
    section(QStringLiteral("Time Signature"), state.lblBottemNum);
    section(QStringLiteral("Mode"), state.lblModeVal);
    section(QStringLiteral("Key"), state.lblKeyVal);
    text += QStringLiteral("Key Values") + kCrLf + kDashes + kCrLf;
    return text;
}

QString melodyHeading()
{
    return kCrLf + QStringLiteral("Melody") + kCrLf + kDashes + kCrLf;
}

}  // namespace recordtext
