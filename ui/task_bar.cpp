// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/task_bar.h"

#include <QGuiApplication>
#include <QWindow>

#if TUNOVO_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace task_bar {

namespace {

#if TUNOVO_HAVE_XCB
template <class Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t *connection, const char *name, int length)
{
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, length, name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Adds the state to those the unmapped window already carries.
void addNetWmState(QWindow *window)
{
    // Only the xcb platform's windows are X11 windows: offscreen may also
    // offer an X11 connection, for its drawing.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static const char kState[] = "_NET_WM_STATE";
    static const char kSkip[] = "_NET_WM_STATE_SKIP_TASKBAR";
    const xcb_atom_t state = atom(connection, kState, sizeof kState - 1);
    const xcb_atom_t skip = atom(connection, kSkip, sizeof kSkip - 1);
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE)
        return;
    const auto id = xcb_window_t(window->winId());
    const XcbReply<xcb_get_property_reply_t> current(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024),
                               nullptr),
        &std::free);
    if (current && current->format == 32 && current->type == XCB_ATOM_ATOM) {
        const auto *states = static_cast<const xcb_atom_t *>(xcb_get_property_value(current.get()));
        const int count = xcb_get_property_value_length(current.get()) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count; ++i) {
            if (states[i] == skip)
                return;
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(connection);
}
#endif

}  // namespace

void keepOut(QWindow *window)
{
#if TUNOVO_HAVE_XCB
    if (window)
        addNetWmState(window);
#else
    Q_UNUSED(window);
#endif
}

}  // namespace task_bar
