// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time helper: writes the program icon, drawn by our artwork code, as
// PNG files for the desktop's icon theme.
#include "ui/artwork.h"

#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Needs no display: the icon is drawn off screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_icon SIZE OUTPUT.png\n");
        return 2;
    }
    const int size = QByteArray(argv[1]).toInt();
    if (size <= 0 || !artwork::motif(size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "render_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
