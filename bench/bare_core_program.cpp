// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the exporter's start-up: a Qt Core program that starts
// and exits.
#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return 0;
}
