// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shortcut_guard.h"

#include <QKeyEvent>

bool ShortcutGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (QKeySequence(key->keyCombination()) == m_key) {
            event->ignore();  // not overridden: the shortcut map gets the key
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
