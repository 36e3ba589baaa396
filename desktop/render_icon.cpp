// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time helper: writes the program icon, drawn by our artwork code, for
// the desktop's icon theme: a PNG of a given size, or the scalable SVG.
#include "ui/artwork.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgGenerator>

#include <cstdio>

namespace {

// The scalable icon has the largest bitmap's proportions: pens that the
// small sizes widen to a whole pixel keep their drawn width here.
constexpr int kSvgSize = 256;

bool writeSvg(const QString &path)
{
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setSize(QSize(kSvgSize, kSvgSize));
    generator.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
    generator.setTitle(QStringLiteral("Tunovo"));
    generator.setDescription(QStringLiteral("The Tunovo program icon"));
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    artwork::drawMotif(painter, kSvgSize);
    return painter.end();
}

}  // namespace

int main(int argc, char *argv[])
{
    // Needs no display: the icon is drawn off screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_icon SIZE|svg OUTPUT\n");
        return 2;
    }
    const QByteArray kind(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    bool written = false;
    if (kind == "svg") {
        written = writeSvg(output);
    } else {
        const int size = kind.toInt();
        written = size > 0 && artwork::motif(size).save(output, "PNG");
    }
    if (!written) {
        std::fprintf(stderr, "render_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
