// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls after start-up, row by row of the window design.
#include "support/main_window_fixture.h"
#include "ui/artwork.h"
#include "ui/main_layout.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

enum Selection { NotOption, Selected, NotSelected };

struct DesignRow {
    const char *name;
    const char *kind;  // option, frame, combo, label, line, picture, button, text
    const char *container;
    const char *caption;
    int left, top, width, height;  // twips; a line's end point in width, height
    bool enabledAfterStartUp;
    Selection selection;
};

// The window design, with the enabled flags as prepareSettingsPanel leaves them.
const DesignRow kDesign[] = {
    {"optManual", "option", "main", "Manual", 480, 120, 855, 255, true, Selected},
    {"optAutomatic", "option", "main", "Automatic", 1920, 120, 1095, 255, true, NotSelected},
    {"manMel", "frame", "main", "Manual Melody", 120, 480, 3735, 3735, true, NotOption},
    {"nInLoop", "frame", "manMel", "Notes in the Loop", 480, 240, 2775, 855, true, NotOption},
    {"cmbTop", "combo", "nInLoop", "# of Notes", 240, 360, 1095, 315, true, NotOption},
    {"optMLoop", "option", "nInLoop", "Manual", 1560, 240, 975, 255, true, Selected},
    {"optRLoop", "option", "nInLoop", "Random", 1560, 480, 975, 255, true, NotSelected},
    {"timSig", "frame", "manMel", "Time Signature", 480, 1080, 2775, 855, true, NotOption},
    {"cmbBottem", "combo", "timSig", "Time Signature", 120, 360, 1455, 315, true, NotOption},
    {"optMan", "option", "timSig", "Manual", 1680, 240, 975, 255, true, Selected},
    {"optRan", "option", "timSig", "Random", 1680, 480, 975, 255, true, NotSelected},
    {"mode", "frame", "manMel", "Mode", 480, 1920, 2775, 855, true, NotOption},
    {"cmbMode", "combo", "mode", "Mode", 240, 360, 1095, 315, true, NotOption},
    {"optMM", "option", "mode", "Manual", 1560, 240, 1095, 255, true, Selected},
    {"optMR", "option", "mode", "Random", 1560, 480, 975, 255, true, NotSelected},
    {"key", "frame", "manMel", "Key", 480, 2760, 2775, 855, true, NotOption},
    {"cmbKey", "combo", "key", "Key", 240, 360, 975, 315, false, NotOption},
    {"optMK", "option", "key", "Manual", 1560, 240, 1095, 255, true, Selected},
    {"optRK", "option", "key", "Random", 1560, 480, 1095, 255, true, NotSelected},
    {"Frame5", "frame", "main", "Melody Storage", 120, 4320, 3735, 615, true, NotOption},
    {"lblTopNum", "label", "Frame5", "", 240, 240, 495, 255, true, NotOption},
    {"lblBottemNum", "label", "Frame5", "", 960, 240, 495, 255, true, NotOption},
    {"lblModeVal", "label", "Frame5", "", 1680, 240, 855, 255, true, NotOption},
    {"lblKeyVal", "label", "Frame5", "", 2760, 240, 615, 255, true, NotOption},
    {"Label1", "title", "main", "Tunovo 4.0", 120, 5040, 3735, 375, true, NotOption},
    {"Frame1", "frame", "main", "Play Controls", 120, 5520, 3735, 735, true, NotOption},
    {"Line1", "line", "Frame1", "", 120, 240, 1080, 240, true, NotOption},
    {"cmdPlay", "picture", "Frame1", "", 1200, 240, 375, 375, true, NotOption},
    {"Line2", "line", "Frame1", "", 1800, 240, 1800, 600, true, NotOption},
    {"Command1", "picture", "Frame1", "", 2040, 240, 375, 375, true, NotOption},
    {"Line3", "line", "Frame1", "", 2640, 240, 2640, 600, true, NotOption},
    {"Command5", "picture", "Frame1", "", 2880, 240, 375, 375, false, NotOption},
    {"Frame6", "frame", "main", "Key Notes", 3960, 120, 1695, 4575, true, NotOption},
    {"lblKeyHead", "centred", "Frame6", "", 600, 240, 615, 255, true, NotOption},
    {"cmdRoot", "button", "Frame6", "Root", 120, 720, 735, 255, false, NotOption},
    {"lblnote0", "label", "Frame6", "", 960, 720, 615, 255, true, NotOption},
    {"cmd2nd", "button", "Frame6", "2nd", 120, 1200, 735, 255, false, NotOption},
    {"lblnote1", "label", "Frame6", "", 960, 1200, 615, 255, true, NotOption},
    {"cmd3rd", "button", "Frame6", "3rd", 120, 1680, 735, 255, false, NotOption},
    {"lblnote2", "label", "Frame6", "", 960, 1680, 615, 255, true, NotOption},
    {"cmd4th", "button", "Frame6", "4th", 120, 2160, 735, 255, false, NotOption},
    {"lblnote3", "label", "Frame6", "", 960, 2160, 615, 255, true, NotOption},
    {"cmd5th", "button", "Frame6", "5th", 120, 2640, 735, 255, false, NotOption},
    {"lblnote4", "label", "Frame6", "", 960, 2640, 615, 255, true, NotOption},
    {"cmd6th", "button", "Frame6", "6th", 120, 3120, 735, 255, false, NotOption},
    {"lblnote5", "label", "Frame6", "", 960, 3120, 615, 255, true, NotOption},
    {"cmd7th", "button", "Frame6", "7th", 120, 3600, 735, 255, false, NotOption},
    {"lblnote6", "label", "Frame6", "", 960, 3600, 615, 255, true, NotOption},
    {"cmdOctave", "button", "Frame6", "Octave", 120, 4080, 735, 255, false, NotOption},
    {"lblnote7", "label", "Frame6", "", 960, 4080, 615, 255, true, NotOption},
    {"Frame7", "frame", "main", "Display Options", 3960, 4800, 1695, 1455, true, NotOption},
    {"optQurtNo", "option", "Frame7", "Quarter Notes", 120, 360, 1455, 255, false, NotSelected},
    {"optHalfNo", "option", "Frame7", "Half Notes", 120, 720, 1335, 255, false, NotSelected},
    {"optWholeNo", "option", "Frame7", "Whole Notes", 120, 1080, 1455, 195, false, NotSelected},
    {"Text1", "text", "main", "Note\tDuration\n", 5760, 240, 1695, 6075, true, NotOption},
};

QString captionOf(QWidget *widget)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *frame = qobject_cast<QGroupBox *>(widget))
        return frame->title();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->currentText();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *text = qobject_cast<QPlainTextEdit *>(widget))
        return text->toPlainText();
    return QString();
}

}  // namespace

class TestMainLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_main = new StartedMainWindow; }
    void cleanupTestCase() { delete m_main; }
    void control_data();
    void control();
    void window();
    void programIconDrawsTheSizeAskedFor_data();
    void programIconDrawsTheSizeAskedFor();
    void exclusiveGroups();
    void optionButtonsShowClearedState();
    void listsAfterStartUp();
    void listsDropDownLikeEditableLists();

private:
    StartedMainWindow *m_main = nullptr;
};

void TestMainLayout::control_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kDesign)); ++i)
        QTest::newRow(kDesign[i].name) << i;
}

void TestMainLayout::control()
{
    QFETCH(int, row);
    const DesignRow &d = kDesign[row];
    QWidget *widget = m_main->find<QWidget>(d.name);
    QVERIFY2(widget, d.name);

    const QString container = QString::fromLatin1(d.container);
    QWidget *parent = widget->parentWidget();
    if (container == QLatin1String("main"))
        QCOMPARE(parent, m_main->window->centralWidget());
    else
        QCOMPARE(parent->objectName(), container);

    const QString kind = QString::fromLatin1(d.kind);
    if (kind == QLatin1String("line")) {
        QCOMPARE(widget->geometry(), QRect(QPoint(d.left / 15, d.top / 15),
                                           QPoint(d.width / 15, d.height / 15)));
    } else {
        QCOMPARE(widget->geometry(), QRect(d.left / 15, d.top / 15, d.width / 15, d.height / 15));
        QCOMPARE(captionOf(widget), QString::fromLatin1(d.caption));
    }
    QCOMPARE(widget->isEnabled(), d.enabledAfterStartUp);

    if (kind == QLatin1String("option")) {
        auto *button = qobject_cast<QRadioButton *>(widget);
        QVERIFY(button);
        QCOMPARE(button->isChecked(), d.selection == Selected);
    } else if (kind == QLatin1String("frame")) {
        QVERIFY(qobject_cast<QGroupBox *>(widget));
    } else if (kind == QLatin1String("combo")) {
        QVERIFY(qobject_cast<QComboBox *>(widget));
        QCOMPARE(qobject_cast<QComboBox *>(widget)->currentIndex(), -1);
    } else if (kind == QLatin1String("label") || kind == QLatin1String("centred")) {
        auto *label = qobject_cast<QLabel *>(widget);
        QVERIFY(label);
        QVERIFY(label->frameShape() != QFrame::NoFrame);
        QCOMPARE(bool(label->alignment() & Qt::AlignHCenter), kind == QLatin1String("centred"));
    } else if (kind == QLatin1String("title")) {
        auto *label = qobject_cast<QLabel *>(widget);
        QVERIFY(label);
        QCOMPARE(label->font().pixelSize(), 24);  // 18 points at 96 dots per inch
        QCOMPARE(label->font().family(), QStringLiteral("MS Sans Serif"));
        QVERIFY(label->alignment() & Qt::AlignHCenter);
    } else if (kind == QLatin1String("picture")) {
        auto *button = qobject_cast<QPushButton *>(widget);
        QVERIFY(button);
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->iconSize(), QSize(22, 21));
    } else if (kind == QLatin1String("button")) {
        QVERIFY(qobject_cast<QPushButton *>(widget));
    } else if (kind == QLatin1String("text")) {
        auto *text = qobject_cast<QPlainTextEdit *>(widget);
        QVERIFY(text);
        QVERIFY(!text->isReadOnly());
        QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
}

void TestMainLayout::window()
{
    MainWindow &window = *m_main->window;
    QCOMPARE(window.objectName(), QStringLiteral("main"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tunovo 4.0"));
    QVERIFY(window.isVisible());
    QCOMPARE(window.centralWidget()->size(), QSize(7605 / 15, 6375 / 15));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.pos(), QPoint(4080 / 15, 3120 / 15));
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!window.windowIcon().isNull());
    QVERIFY(window.windowIcon().availableSizes().contains(QSize(48, 48)));
}

void TestMainLayout::programIconDrawsTheSizeAskedFor_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("16, offered") << 16;
    QTest::newRow("24, not offered") << 24;
    QTest::newRow("48, the design's size") << 48;
    QTest::newRow("96, offered") << 96;
}

// The icon is drawn when a size is asked for: the motif at exactly that size,
// the same when asked again, and greyed when disabled.
void TestMainLayout::programIconDrawsTheSizeAskedFor()
{
    QFETCH(int, side);
    const QIcon icon = artwork::programIcon();
    const QImage expected = artwork::motif(side).toImage();
    QCOMPARE(icon.pixmap(QSize(side, side)).toImage(), expected);
    QCOMPARE(icon.pixmap(QSize(side, side)).toImage(), expected);
    QCOMPARE(icon.actualSize(QSize(side, 2 * side)), QSize(side, side));
    const QImage disabled = icon.pixmap(QSize(side, side), QIcon::Disabled).toImage();
    QCOMPARE(disabled.size(), expected.size());
    QVERIFY(disabled != expected);
}

// Option buttons sharing a container exclude each other when the user picks one.
void TestMainLayout::exclusiveGroups()
{
    StartedMainWindow main;
    auto *manual = main.find<QRadioButton>("optMM");
    auto *random = main.find<QRadioButton>("optMR");
    QTest::mouseClick(random, Qt::LeftButton);
    QVERIFY(random->isChecked());
    QVERIFY(!manual->isChecked());
    // Other pairs keep their buttons.
    QVERIFY(main.find<QRadioButton>("optMK")->isChecked());
    QVERIFY(main.find<QRadioButton>("optManual")->isChecked());
}

// A selected option button shows cleared when the state clears it, which a
// user cannot do in an exclusive group; the user still picks one at a time.
void TestMainLayout::optionButtonsShowClearedState()
{
    StartedMainWindow main;
    MainState &state = main.window->state();
    main.find<QAction>("mnuManual")->trigger();
    auto *half = main.find<QRadioButton>("optHalfNo");
    QTest::mouseClick(half, Qt::LeftButton);
    QVERIFY(state.halfNotesOption.selected);

    state.halfNotesOption.selected = false;
    state.manualKey.selected = false;
    main.window->refresh();
    QVERIFY(!half->isChecked());
    QVERIFY(!main.find<QRadioButton>("optMK")->isChecked());
    QVERIFY(!main.find<QRadioButton>("optRK")->isChecked());

    auto *quarter = main.find<QRadioButton>("optQurtNo");
    QTest::mouseClick(quarter, Qt::LeftButton);
    QTest::mouseClick(half, Qt::LeftButton);
    QVERIFY(half->isChecked());
    QVERIFY(!quarter->isChecked());
    QVERIFY(state.halfNotesOption.selected && !state.quarterNotesOption.selected);
}

void TestMainLayout::listsAfterStartUp()
{
    const QList<QPair<const char *, int>> lists = {
        {"cmbTop", 16}, {"cmbBottem", 7}, {"cmbMode", 7}, {"cmbKey", 12}};
    for (const auto &[name, count] : lists)
        QCOMPARE(m_main->find<QComboBox>(name)->count(), count);
    QCOMPARE(m_main->find<QComboBox>("cmbTop")->itemText(15), QStringLiteral("16"));
    QCOMPARE(m_main->find<QComboBox>("cmbBottem")->itemText(5), QStringLiteral("6/8"));
    QCOMPARE(m_main->find<QComboBox>("cmbMode")->itemText(6), QStringLiteral("Locrian"));
    QCOMPARE(m_main->find<QComboBox>("cmbKey")->itemText(1), QStringLiteral("C#/Db"));
    QVERIFY(!m_main->window->state().printsMelodyFile);
}

// The lists' drop-down part is built when first opened; it must come out as
// that of a list made editable the usual way.
void TestMainLayout::listsDropDownLikeEditableLists()
{
    QComboBox usual;
    usual.setEditable(true);
    QAbstractItemView *expected = usual.view();
    for (const char *name : {"cmbTop", "cmbBottem", "cmbMode", "cmbKey"}) {
        auto *list = m_main->find<QComboBox>(name);
        QVERIFY(list->isEditable());
        QVERIFY(!list->completer());
        list->showPopup();
        QAbstractItemView *view = list->view();
        QVERIFY(view->isVisible());
        QCOMPARE(view->itemDelegate()->metaObject()->className(),
                 expected->itemDelegate()->metaObject()->className());
        QCOMPARE(view->hasMouseTracking(), expected->hasMouseTracking());
        QCOMPARE(view->verticalScrollBarPolicy(), expected->verticalScrollBarPolicy());
        QCOMPARE(view->horizontalScrollBarPolicy(), expected->horizontalScrollBarPolicy());
        list->hidePopup();
    }
}

QTEST_MAIN(TestMainLayout)
#include "test_main_layout.moc"
