// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the main window is whole, the lists show the start of
// their texts, and texts from files are never taken as markup.
#include "support/main_window_fixture.h"
#include "ui/main_layout.h"
#include "ui/process_settings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

namespace {

// Where a control draws its caption, and whether it is drawn centred
// between the top and the bottom of that place.
struct CaptionPlace {
    QRect rect;
    bool centred = true;
};

CaptionPlace captionPlace(QWidget *widget)
{
    if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        return {radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio)};
    }
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return {button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button)};
    }
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // A line edit keeps 2 pixels free on either side of its text.
        QLineEdit *edit = combo->lineEdit();
        return {QRect(edit->geometry().topLeft(), edit->size()).adjusted(2, 0, -2, 0)};
    }
    if (auto *frame = qobject_cast<QGroupBox *>(widget)) {
        // The caption sits in the top border line, 6 pixels in, with 2 pixels
        // around it, and above the controls inside the frame.
        int top = frame->height();
        for (QWidget *child : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            top = std::min(top, child->y());
        return {QRect(8, 0, frame->width() - 8 - 4, top), false};
    }
    auto *label = qobject_cast<QLabel *>(widget);
    Q_ASSERT(label);
    return {label->contentsRect()};
}

}  // namespace

class TestCaptions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        process_settings::useDesignFonts();  // as the program starts
        m_main = new StartedMainWindow;
    }
    void cleanupTestCase() { delete m_main; }
    void fontsFollowTheLayoutNotTheScreen();
    void captionFits_data();
    void captionFits();
    void listsShowTheStartOfTheirTexts();
    void fieldsShowPlainText();
    void accessibleNames();

private:
    StartedMainWindow *m_main = nullptr;
};

// The layout is in pixels; fonts set in points would grow with the screen's
// dots per inch and no longer fit.
void TestCaptions::fontsFollowTheLayoutNotTheScreen()
{
    QCOMPARE(QApplication::font().pointSize(), -1);
    QVERIFY(QApplication::font().pixelSize() > 0);
    for (QWidget *widget : m_main->window->findChildren<QWidget *>())
        QVERIFY2(widget->font().pixelSize() > 0, qPrintable(widget->objectName()));
}

void TestCaptions::captionFits_data()
{
    QTest::addColumn<QString>("name");
    for (const main_layout::Row &row : main_layout::rows()) {
        if (*row.caption && row.kind != main_layout::Kind::TextBox)
            QTest::newRow(row.name) << QString::fromLatin1(row.name);
    }
}

void TestCaptions::captionFits()
{
    QFETCH(QString, name);
    auto *widget = m_main->window->findChild<QWidget *>(name);
    QVERIFY(widget);
    const main_layout::Row *row = nullptr;
    for (const main_layout::Row &r : main_layout::rows()) {
        if (name == QLatin1String(r.name))
            row = &r;
    }
    const QString caption = QString::fromUtf8(row->caption);
    const QFontMetrics metrics(widget->font());
    const CaptionPlace place = captionPlace(widget);

    const int width = metrics.horizontalAdvance(caption);
    QVERIFY2(width <= place.rect.width(),
             qPrintable(QStringLiteral("%1 pixels wide, room for %2").arg(width).arg(place.rect.width())));

    // The letters themselves, from the top of the tallest to the bottom of
    // the lowest, lie inside the control where its caption is drawn.
    const int lineTop = place.centred ? place.rect.top() + (place.rect.height() - metrics.height()) / 2
                                      : place.rect.top();
    const QRect ink = metrics.tightBoundingRect(caption).translated(0, lineTop + metrics.ascent());
    const int lowest = place.centred ? widget->height() - 1 : place.rect.bottom();
    QVERIFY2(ink.top() >= 0 && ink.bottom() <= lowest,
             qPrintable(QStringLiteral("letters from row %1 to %2 in a control %3 high")
                            .arg(ink.top()).arg(ink.bottom()).arg(widget->height())));
}

void TestCaptions::listsShowTheStartOfTheirTexts()
{
    StartedMainWindow main;
    // Every entry of every list, chosen at random or by Automatic, is shown
    // from its first letter, however long it is.
    for (int i = 0; i < 7; ++i) {
        ComboBox &list = main.window->state().modeList;
        list.selected = i;
        list.editText = list.entries.value(i);
        main.window->refresh();
        auto *edit = main.find<QComboBox>("cmbMode")->lineEdit();
        QCOMPARE(edit->cursorPosition(), 0);
    }
}

void TestCaptions::fieldsShowPlainText()
{
    StartedMainWindow main;
    const QString markup = QStringLiteral("<b>D</b>");
    main.window->state().keyText = markup;
    main.window->state().keyHeadText = markup;
    main.window->state().degreeNames[3] = markup;
    main.window->refresh();
    for (const char *name : {"lblKeyVal", "lblKeyHead", "lblnote3"}) {
        auto *label = main.find<QLabel>(name);
        QCOMPARE(label->text(), markup);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Laid out as eight characters, not as a bold D.
        QVERIFY(label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(markup));
    }
}

void TestCaptions::accessibleNames()
{
    // Every control the user can act on or read says what it is, and no two
    // say the same.
    QStringList names;
    for (const main_layout::Row &row : main_layout::rows()) {
        auto *widget = m_main->find<QWidget>(row.name);
        if (qobject_cast<QGroupBox *>(widget) || row.kind == main_layout::Kind::Line
            || row.kind == main_layout::Kind::TitleLabel)
            continue;
        QString name = widget->accessibleName();
        if (name.isEmpty()) {
            if (auto *button = qobject_cast<QAbstractButton *>(widget))
                name = button->text();
        }
        QVERIFY2(!name.isEmpty(), row.name);
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.append(name);
    }
    for (const char *name : {"cmdPlay", "Command1", "Command5"})
        QVERIFY(!m_main->find<QWidget>(name)->toolTip().isEmpty());
    QCOMPARE(m_main->find<QWidget>("optRLoop")->accessibleName(), QStringLiteral("Loop length: Random"));
    QCOMPARE(m_main->find<QWidget>("cmdPlay")->accessibleName(), QStringLiteral("Play"));
    QCOMPARE(m_main->find<QWidget>("Text1")->accessibleName(), QStringLiteral("Melody listing"));
}

QTEST_MAIN(TestCaptions)
#include "test_captions.moc"
