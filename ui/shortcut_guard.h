// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QObject>

// Keeps a text input from claiming a key that is a window-wide shortcut
// (Ctrl+X is Exit, not Cut), so the window's shortcut runs instead.
class ShortcutGuard : public QObject {
    Q_OBJECT
public:
    ShortcutGuard(QKeySequence key, QObject *parent) : QObject(parent), m_key(std::move(key)) {}

    void guard(QObject *input) { input->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QKeySequence m_key;
};
