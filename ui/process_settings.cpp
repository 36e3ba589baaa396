// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/process_settings.h"

#include "ui/design_font.h"

#include <QApplication>

#include <csignal>

namespace process_settings {

void useDesignFonts()
{
    // Naming the installed family first spares the font database a search
    // through its fallbacks for each size.
    const QString liberationSans = QStringLiteral("Liberation Sans");
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {liberationSans, QStringLiteral("Arial")});
    QFont::insertSubstitution(QStringLiteral("Arial"), liberationSans);
    // The design's 8 points are 11 pixels, but the font that stands in for
    // "MS Sans Serif" runs wider: at 10 pixels every caption fits its
    // control. One font for all also spares loading a second at start-up.
    QApplication::setFont(designFont(QStringLiteral("MS Sans Serif"), 7.5));
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void apply()
{
    useDesignFonts();
    ignoreFileSizeSignal();
}

}  // namespace process_settings
