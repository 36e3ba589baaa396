// SPDX-License-Identifier: GPL-3.0-or-later
// What an X11 window manager reads of the main window: that it asks to stay
// out of the task bar, each time before it is mapped, and is otherwise the
// plain frameless window it was. Runs on the xcb platform, under a virtual
// X server.
#include "support/main_window_fixture.h"
#include "ui/secondary_windows.h"

#include <QAction>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

// The X11 platform's session-bus connection keeps a buffer to the end of
// the process, which LeakSanitizer would report on every run; the program's
// own leaks are still reported.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace {

template <class Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(const char *name)
{
    xcb_connection_t *c = connection();
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window's _NET_WM_STATE as the X server holds it.
QList<xcb_atom_t> netWmState(QWindow *window)
{
    xcb_connection_t *c = connection();
    const auto id = xcb_window_t(window->winId());
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, id, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 1024), nullptr),
        &std::free);
    QList<xcb_atom_t> states;
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return states;
    const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
        states.append(values[i]);
    return states;
}

// As a window manager does once a window is withdrawn.
void clearNetWmState(QWindow *window)
{
    xcb_connection_t *c = connection();
    const auto id = xcb_window_t(window->winId());
    free(xcb_request_check(c, xcb_delete_property_checked(c, id, atom("_NET_WM_STATE"))));
}

// Whether a window's states held "skip the task bar" when the window system
// was asked to show it, before it was mapped.
class SkipAskedAtShow : public QObject {
public:
    int shows = 0;
    bool asked = false;
    bool eventFilter(QObject *window, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            ++shows;
            asked = netWmState(static_cast<QWindow *>(window)).contains(atom("_NET_WM_STATE_SKIP_TASKBAR"));
        }
        return false;
    }
};

}  // namespace

class TestTaskBar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void mainWindowStaysOutOfTheTaskBar();
};

void TestTaskBar::initTestCase()
{
    // Elsewhere there is no window manager's view to check.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(connection());
}

// Asked of the window manager before each time the window is mapped; the
// window is otherwise the plain frameless window it was.
void TestTaskBar::mainWindowStaysOutOfTheTaskBar()
{
    FakePlatform platform;
    MainWindow window(platform, std::chrono::milliseconds(0));
    const Qt::WindowFlags flags = window.windowFlags();
    QCOMPARE(flags, Qt::Window | Qt::FramelessWindowHint);
    window.winId();
    QWindow *native = window.windowHandle();
    QVERIFY(native);
    SkipAskedAtShow probe;
    native->installEventFilter(&probe);
    for (int show = 1; show <= 2; ++show) {
        clearNetWmState(native);
        window.show();
        QCOMPARE(probe.shows, show);
        QVERIFY(probe.asked);
        window.hide();
    }
    QCOMPARE(window.windowFlags(), flags);
    QCOMPARE(native->flags(), flags);

    // The other windows keep their entries.
    window.findChild<QAction *>(QStringLiteral("mnuDisStaff"))->trigger();
    QWidget *staff = window.secondaryWindows().staff();
    QVERIFY(staff && staff->windowHandle());
    QVERIFY(!netWmState(staff->windowHandle()).contains(atom("_NET_WM_STATE_SKIP_TASKBAR")));
    staff->close();
}

QTEST_MAIN(TestTaskBar)
#include "test_task_bar.moc"
