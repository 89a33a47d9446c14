#include "platform/desktop/window_geometry.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QSettings>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::desktop {

namespace {

// The player's settings: $XDG_CONFIG_HOME/quiltoras/quiltoras.ini. QSettings replaces the
// file as a whole and shrugs off one it cannot read or write.
#define QUILTORA_SETTINGS(name) QSettings name(QSettings::IniFormat, QSettings::UserScope, "quiltoras", "quiltoras")

QString GeometryKey(const QString& key) { return key + QStringLiteral("/geometry"); }

class SaveOnHide : public QObject {
public:
    SaveOnHide(QWidget* widget, const QString& key) : QObject(widget), key_(key) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
            if (auto* w = qobject_cast<QWidget*>(watched)) SaveGeometry(w, key_);
        return false;
    }

private:
    QString key_;
};

}  // namespace

QRect NormalGameGeometry(const QRect& available, int menuHeight) {
    // A board of three quarters of the free height, and never less than 640 x 480.
    int boardH = std::max(480, available.height() * 3 / 4 - menuHeight);
    int boardW = boardH * 4 / 3;
    int w = std::min(boardW, available.width());
    int h = std::min(boardH + menuHeight, available.height());
    return QRect(available.left() + (available.width() - w) / 2, available.top() + (available.height() - h) / 2, w, h);
}

QRect HelpGeometry(const QRect& available, int top) {
    // About a third of the width, between 360 and 640 pixels where the screen has them.
    int w = std::clamp(available.width() * 3 / 8, std::min(360, available.width()), 640);
    int y = std::clamp(top + 8, available.top(), available.bottom());
    int h = available.bottom() + 1 - y - 8;
    if (h < 240) {  // too little room below the menu: the whole free height
        y = available.top();
        h = available.height();
    }
    return QRect(std::max(available.left(), available.right() + 1 - w - 8), y, w, h);
}

bool WindowManagerRunning() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return true;
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return true;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr);
    if (!atom) return false;
    xcb_atom_t check = atom->atom;
    std::free(atom);
    if (check == XCB_ATOM_NONE) return false;
    // The root names the manager's own window, which names itself: a manager that died
    // leaves the root's property behind, but not its window.
    auto supporting = [&](xcb_window_t w, xcb_window_t* out) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        bool ok = r && xcb_get_property_value_length(r) >= 4;
        if (ok) *out = *static_cast<xcb_window_t*>(xcb_get_property_value(r));
        std::free(r);
        return ok;
    };
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t child = 0, self = 0;
    if (!screen || !supporting(screen->root, &child)) return false;
    return supporting(child, &self) && self == child;
}

bool RestoreGeometry(QWidget* widget, const QString& key) {
    QUILTORA_SETTINGS(settings);
    QByteArray saved = settings.value(GeometryKey(key)).toByteArray();
    return !saved.isEmpty() && widget->restoreGeometry(saved);
}

void SaveGeometry(QWidget* widget, const QString& key) {
    QUILTORA_SETTINGS(settings);
    settings.setValue(GeometryKey(key), widget->saveGeometry());
}

void RememberGeometryOnHide(QWidget* widget, const QString& key) {
    widget->installEventFilter(new SaveOnHide(widget, key));
}

}  // namespace platform::desktop
