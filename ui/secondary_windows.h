// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

struct MainState;

// The five secondary windows of the main window. Each exists at most once:
// showing an open one brings it forward; closing one destroys it. They have
// no owner, so closing the main window leaves them open.
class SecondaryWindows {
public:
    SecondaryWindows() = default;
    SecondaryWindows(const SecondaryWindows &) = delete;
    SecondaryWindows &operator=(const SecondaryWindows &) = delete;
    // Destroys the windows still open: the program is ending.
    ~SecondaryWindows();

    void showStaff();
    void showTablature();
    void showCircleOfFifths();
    // Builds its text from the display fields when it opens.
    void showMelodyInformation(const MainState &state);
    // Writes the report and reads it back when it opens.
    void showPrintPreview(MainState &state);

    void closeCircleOfFifths();

    QWidget *staff() const { return m_staff; }
    QWidget *tablature() const { return m_tablature; }
    QWidget *circleOfFifths() const { return m_circleOfFifths; }
    QWidget *melodyInformation() const { return m_melodyInformation; }
    QWidget *printPreview() const { return m_printPreview; }

private:
    template <class Create>
    void show(QPointer<QWidget> &window, Create create);

    QPointer<QWidget> m_staff;
    QPointer<QWidget> m_tablature;
    QPointer<QWidget> m_circleOfFifths;
    QPointer<QWidget> m_melodyInformation;
    QPointer<QWidget> m_printPreview;
};
