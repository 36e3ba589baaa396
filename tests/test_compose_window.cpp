// SPDX-License-Identifier: GPL-3.0-or-later
// The window takes what the composer makes: Open shows a composed file's
// settings, scale and listing, and Save As of the same settings and listing
// writes the same bytes.
#include "compose/console/compose_options.h"
#include "compose/console/composition.h"
#include "record/melody_record.h"
#include "support/main_window_fixture.h"
#include "testsupport/melody_fixtures.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

using namespace fixtures;

namespace {

// One melody made with the command line's options.
QByteArray composed(const QStringList &options, quint64 seed)
{
    ComposeOptions parser;
    QString error;
    const std::optional<CompositionPlan> plan =
        parser.parse(QStringList{"tunovo-compose"} + options + QStringList{"-"}, &error);
    if (!plan)
        qFatal("usage error: %s", qPrintable(error));
    return composeMelodies(plan->choices, 1, seed).front();
}

// The labels of Melody Storage and Key Notes, loop length to octave.
QStringList shownFields(const StartedMainWindow &main)
{
    QStringList fields;
    for (const char *name : {"lblTopNum", "lblBottemNum", "lblModeVal", "lblKeyVal", "lblKeyHead", "lblnote0",
                             "lblnote1", "lblnote2", "lblnote3", "lblnote4", "lblnote5", "lblnote6", "lblnote7"})
        fields.append(main.find<QLabel>(name)->text());
    return fields;
}

void chooseEntry(StartedMainWindow &main, const char *list, const QString &entry)
{
    auto *box = main.find<QComboBox>(list);
    const int position = box->findText(entry);
    QVERIFY2(position >= 0, qPrintable(entry));
    box->activated(position);
}

}  // namespace

class TestComposeWindow : public QObject {
    Q_OBJECT

private slots:
    void openShowsTheComposedMelody_data();
    void openShowsTheComposedMelody();
};

void TestComposeWindow::openShowsTheComposedMelody_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("Normal, D Dorian in 6/8")
        << QStringList{"--length", "7", "--time", "6/8", "--mode", "dorian", "--key", "d", "--durations", "random"}
        << QString("7 6/8 Dorian D D D E F G A B C D").split(' ');
    QTest::newRow("Kestrian, A#/Bb Mixolydian in 5/4")
        << QStringList{"--length", "12", "--time", "5/4", "--mode", "mixolydian", "--key", "a#/bb", "--style",
                       "kestrian"}
        << QString("12 5/4 Mixolydian A#/Bb A#/Bb A#/Bb C D D#/Eb F G G#/Ab A#/Bb").split(' ');
}

void TestComposeWindow::openShowsTheComposedMelody()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, fields);
    const QByteArray bytes = composed(options, 77);
    const QString listing = readMelodyRecord(bytes).record.listing;

    // Open shows the settings, the scale and the listing.
    StartedMainWindow opening;
    const QString file = opening.folder.filePath("melody-001.tnf");
    QVERIFY(writeBytes(file, bytes));
    opening.platform.openAnswers = {file};
    opening.find<QAction>("mnuOpen")->trigger();
    QCOMPARE(opening.platform.failures.size(), 0);
    QCOMPARE(shownFields(opening), fields);
    QCOMPARE(opening.find<QPlainTextEdit>("Text1")->toPlainText(),
             QString(listing).replace(QLatin1String("\r\n"), QLatin1String("\n")));

    // Save As of the same settings and listing, chosen in the lists, writes
    // the composed bytes.
    StartedMainWindow saving;
    chooseEntry(saving, "cmbBottem", fields.at(1));
    chooseEntry(saving, "cmbMode", fields.at(2));
    chooseEntry(saving, "cmbKey", fields.at(3));
    chooseEntry(saving, "cmbTop", fields.at(0));
    // Open shows the listing after a blank and with a line end after it.
    saving.window->state().melodyListing.setText(listing.mid(1).chopped(2));
    const QString saved = saving.folder.filePath("saved.tnf");
    saving.platform.saveAnswers = {saved};
    saving.find<QAction>("mnuSaveAs")->trigger();
    QCOMPARE(readBytes(saved), bytes);
}

QTEST_MAIN(TestComposeWindow)
#include "test_compose_window.moc"
