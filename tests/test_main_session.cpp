// SPDX-License-Identifier: GPL-3.0-or-later
// A user's session through the main window's widgets: what the user does
// reaches the state, and what the commands change shows in the widgets.
#include "support/main_window_fixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextDocument>

namespace {

// The listing as the text box shows it: LF where the state has CR LF.
QString shown(const QString &stateText)
{
    return QString(stateText).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

}  // namespace

class TestMainSession : public QObject {
    Q_OBJECT
private slots:
    void session();
    void manualSettingsThroughTheLists();
    void appendingCostsOnlyTheTail();
    void typedTextKeepsItsLineEnds();
    void typingIntoAListChangesNothingElse();
};

void TestMainSession::session()
{
    StartedMainWindow main;
    MainState &state = main.window->state();
    auto *listing = main.find<QPlainTextEdit>("Text1");

    // Automatic draws all four settings and locks the panel.
    QTest::mouseClick(main.find<QRadioButton>("optAutomatic"), Qt::LeftButton);
    QVERIFY(state.automaticSettings.selected);
    QVERIFY(main.find<QRadioButton>("optAutomatic")->isChecked());
    QVERIFY(!main.find<QRadioButton>("optManual")->isChecked());
    QVERIFY(!state.loopLengthText.isEmpty());
    QCOMPARE(main.find<QLabel>("lblTopNum")->text(), state.loopLengthText);
    QCOMPARE(main.find<QLabel>("lblBottemNum")->text(), state.timeSignatureText);
    QCOMPARE(main.find<QLabel>("lblModeVal")->text(), state.modeText);
    QCOMPARE(main.find<QLabel>("lblKeyVal")->text(), state.keyText);
    QCOMPARE(main.find<QLabel>("lblKeyHead")->text(), state.keyText);
    QCOMPARE(main.find<QLabel>("lblnote0")->text(), state.keyText);
    QCOMPARE(main.find<QComboBox>("cmbMode")->currentText(), state.modeText);
    QVERIFY(!main.find<QWidget>("manMel")->isEnabled());
    QVERIFY(!main.find<QWidget>("cmbTop")->isEnabled());
    QVERIFY(main.find<QWidget>("cmdRoot")->isEnabled());
    QVERIFY(main.find<QWidget>("optAutomatic")->isEnabled());

    // Generate: a Normal melody of the drawn length, and Reduce enabled.
    main.find<QAction>("mnuGenerate")->trigger();
    const int notes = state.loopLengthText.toInt();
    QCOMPARE(state.melodyListing.text().count(QLatin1String("\r\n")), notes);
    QCOMPARE(listing->toPlainText(), shown(state.melodyListing.text()));
    QVERIFY(main.find<QAction>("mnuReduc")->isEnabled());

    main.find<QAction>("mnuReduc")->trigger();
    QVERIFY(state.melodyListing.text().startsWith(QLatin1String("Note\tDuration\r\n")));
    QCOMPARE(listing->toPlainText(), shown(state.melodyListing.text()));

    // A degree button appends one entry with the checked duration.
    const QString beforeRoot = state.melodyListing.text();
    QTest::mouseClick(main.find<QPushButton>("cmdRoot"), Qt::LeftButton);
    QCOMPARE(state.melodyListing.text(), beforeRoot + QStringLiteral("\r\n") + state.degreeNames[0]
                                     + QStringLiteral("\t1"));
    QCOMPARE(listing->toPlainText(), shown(state.melodyListing.text()));

    // Typed text becomes the listing; the next entry lands after it.
    listing->setFocus();
    listing->moveCursor(QTextCursor::End);
    QTest::keyClicks(listing, QStringLiteral(" typed"));
    QVERIFY(state.melodyListing.text().endsWith(QLatin1String(" typed")));
    const QString typed = state.melodyListing.text();
    QTest::mouseClick(main.find<QPushButton>("cmd2nd"), Qt::LeftButton);
    QCOMPARE(state.melodyListing.text(), typed + QStringLiteral("\r\n") + state.degreeNames[1] + QStringLiteral("\t1"));
    QCOMPARE(listing->toPlainText(), shown(state.melodyListing.text()));

    // Manual unlocks the panel and keeps the drawn values.
    const QString mode = state.modeText;
    QTest::mouseClick(main.find<QRadioButton>("optManual"), Qt::LeftButton);
    QVERIFY(main.find<QWidget>("manMel")->isEnabled());
    QVERIFY(main.find<QWidget>("cmbKey")->isEnabled());
    QCOMPARE(main.find<QLabel>("lblModeVal")->text(), mode);

    // New empties the fields and leaves only the header.
    main.find<QAction>("mnuNew")->trigger();
    QCOMPARE(listing->toPlainText(), QStringLiteral("Note\tDuration"));
    QCOMPARE(state.melodyListing.text(), QStringLiteral("Note\tDuration"));
    for (const char *name : {"lblTopNum", "lblModeVal", "lblKeyHead", "lblnote0", "lblnote7"})
        QCOMPARE(main.find<QLabel>(name)->text(), QString());
    QCOMPARE(main.find<QComboBox>("cmbMode")->currentText(), QStringLiteral("Mode"));
    QCOMPARE(main.find<QComboBox>("cmbMode")->currentIndex(), -1);
    QCOMPARE(main.find<QComboBox>("cmbMode")->count(), 7);
    QVERIFY(!main.find<QWidget>("cmdRoot")->isEnabled());
    QVERIFY(!main.find<QAction>("mnuReduc")->isEnabled());
    QVERIFY(main.find<QRadioButton>("optManual")->isChecked());
}

void TestMainSession::manualSettingsThroughTheLists()
{
    StartedMainWindow main;
    MainState &state = main.window->state();
    auto *modes = main.find<QComboBox>("cmbMode");
    QVERIFY(!main.find<QWidget>("cmbKey")->isEnabled());
    modes->activated(1);  // what a choice in the drop-down list emits
    QCOMPARE(state.modeText, QStringLiteral("Dorian"));
    QVERIFY(main.find<QWidget>("cmbKey")->isEnabled());
    main.find<QComboBox>("cmbKey")->activated(2);
    QCOMPARE(main.find<QLabel>("lblnote2")->text(), QStringLiteral("F"));
    QCOMPARE(main.find<QComboBox>("cmbKey")->currentText(), QStringLiteral("D"));
    QVERIFY(main.find<QWidget>("cmdOctave")->isEnabled());

    // Random picks an entry and keeps the list open for a choice by hand.
    QTest::mouseClick(main.find<QRadioButton>("optRLoop"), Qt::LeftButton);
    QVERIFY(main.find<QRadioButton>("optRLoop")->isChecked());
    QCOMPARE(main.find<QComboBox>("cmbTop")->currentText(), state.loopLengthText);
    QVERIFY(main.find<QWidget>("cmbTop")->isEnabled());

    // Manual clears the list's selection and keeps the shown value.
    QTest::mouseClick(main.find<QRadioButton>("optMLoop"), Qt::LeftButton);
    QCOMPARE(main.find<QComboBox>("cmbTop")->currentIndex(), -1);
    QCOMPARE(main.find<QComboBox>("cmbTop")->currentText(), QString());

    // Display Options follow the Manual duration choice.
    main.find<QAction>("mnuManual")->trigger();
    QTest::mouseClick(main.find<QRadioButton>("optWholeNo"), Qt::LeftButton);
    QVERIFY(state.wholeNotesOption.selected);
    QTest::mouseClick(main.find<QPushButton>("cmdOctave"), Qt::LeftButton);
    QVERIFY(state.melodyListing.text().endsWith(QLatin1String("\r\n^D\t4")));
}

// A command that only appends adds its entry at the end of the document
// instead of setting the whole text again.
void TestMainSession::appendingCostsOnlyTheTail()
{
    StartedMainWindow main;
    MainState &state = main.window->state();
    QString longListing = QStringLiteral("Note\tDuration");
    for (int i = 0; i < 20000; ++i)
        longListing += QStringLiteral("\r\nC\t1");
    state.melodyListing.setText(longListing);
    main.window->refresh();
    main.find<QComboBox>("cmbMode")->activated(0);
    main.find<QComboBox>("cmbKey")->activated(0);

    QTextDocument *document = main.find<QPlainTextEdit>("Text1")->document();
    QSignalSpy changes(document, &QTextDocument::contentsChange);
    QTest::mouseClick(main.find<QPushButton>("cmd5th"), Qt::LeftButton);
    QCOMPARE(changes.size(), 1);
    const int position = changes[0][0].toInt();
    const int removed = changes[0][1].toInt();
    const int added = changes[0][2].toInt();
    QCOMPARE(removed, 0);
    QCOMPARE(added, 4);  // a new line, "G", TAB, "1"
    QCOMPARE(position, shown(longListing).size());
    QCOMPARE(main.find<QPlainTextEdit>("Text1")->toPlainText(), shown(state.melodyListing.text()));

    // A command that replaces the listing replaces the document.
    main.find<QAction>("mnuNew")->trigger();
    QCOMPARE(main.find<QPlainTextEdit>("Text1")->toPlainText(), QStringLiteral("Note\tDuration"));
}

// The state keeps CR LF; an edit in the text box arrives with CR LF too.
void TestMainSession::typedTextKeepsItsLineEnds()
{
    StartedMainWindow main;
    auto *listing = main.find<QPlainTextEdit>("Text1");
    listing->setFocus();
    listing->moveCursor(QTextCursor::End);
    QTest::keyClicks(listing, QStringLiteral("C"));
    QTest::keyClick(listing, Qt::Key_Tab);
    QTest::keyClicks(listing, QStringLiteral("1"));
    QTest::keyClick(listing, Qt::Key_Return);
    QTest::keyClicks(listing, QStringLiteral("D"));
    QCOMPARE(main.window->state().melodyListing.text(), QStringLiteral("Note\tDuration\r\nC\t1\r\nD"));
}

void TestMainSession::typingIntoAListChangesNothingElse()
{
    StartedMainWindow main;
    MainState &state = main.window->state();
    auto *modes = main.find<QComboBox>("cmbMode");
    modes->setFocus();
    modes->lineEdit()->selectAll();
    QTest::keyClicks(modes, QStringLiteral("Dor"));
    QCOMPARE(modes->currentText(), QStringLiteral("Dor"));
    QCOMPARE(state.modeText, QString());
    QCOMPARE(modes->count(), 7);
    // A later refresh keeps what the user typed on show.
    main.find<QAction>("mnuQurtNo")->trigger();
    QCOMPARE(modes->currentText(), QStringLiteral("Dor"));

    // An entry's full text, confirmed with Enter or by leaving, selects nothing.
    QTest::keyClicks(modes, QStringLiteral("ian"));
    QTest::keyClick(modes, Qt::Key_Return);
    main.find<QWidget>("Text1")->setFocus();
    QCOMPARE(state.modeText, QString());
    QCOMPARE(modes->currentIndex(), -1);
    QCOMPARE(modes->count(), 7);
    QVERIFY(!main.find<QWidget>("cmbKey")->isEnabled());

    // A pick in the drop-down list is a choice.
    modes->showPopup();
    QAbstractItemView *view = modes->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(3, 0)).center());
    QCOMPARE(state.modeText, QStringLiteral("Lydian"));
    QCOMPARE(modes->currentText(), QStringLiteral("Lydian"));
    QVERIFY(main.find<QWidget>("cmbKey")->isEnabled());
}

QTEST_MAIN(TestMainSession)
#include "test_main_session.moc"
