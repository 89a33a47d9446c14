#include "platform/desktop/window_geometry.h"

#include <xcb/xcb.h>

#include <QDataStream>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace platform::desktop {

namespace {

// A settings file of ours holds a few lines; one far larger is no file of ours.
constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

// Whether the settings file (or its lock file) may be opened: absent, or a regular file
// of a sensible size. QSettings opens whatever the path names and waits on a FIFO for good
// (the lock file too, when it saves); the kind is read from the file system without
// opening anything, following symbolic links.
bool SafeToOpen(const std::filesystem::path& path, bool sizeMatters) {
    std::error_code ec;
    std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (st.type() == std::filesystem::file_type::not_found) return true;
    if (ec || st.type() != std::filesystem::file_type::regular) return false;
    if (!sizeMatters) return true;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    return !ec && size <= kMaxSettingsBytes;
}

// The player's settings: $XDG_CONFIG_HOME/quiltoras/quiltoras.ini (that file alone, no
// system-wide ones). QSettings replaces the file as a whole and shrugs off one it cannot
// read or write. Null when the file is not one to open: then nothing is remembered.
std::unique_ptr<QSettings> OpenSettings() {
    QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   QStringLiteral("/quiltoras/quiltoras.ini");
    std::filesystem::path file(path.toStdString());
    std::filesystem::path lock(path.toStdString() + ".lock");
    if (!SafeToOpen(file, true) || !SafeToOpen(lock, false)) {
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "quiltoras: %s is not a regular settings file; window places are not remembered\n",
                         file.c_str());
        told = true;
        return nullptr;
    }
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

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

// Whether the rectangles at the head of a geometry saved by QWidget::saveGeometry (its
// frame and its normal geometry, after a magic number and a version) have a size: a
// window with none (or a negative one) is never mapped, and cannot be seen or reached.
bool SavedSizesSensible(const QByteArray& saved) {
    if (saved.size() < 4 + 2 + 2 + 2 * 16) return false;
    QDataStream in(saved);
    in.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0, minor = 0;
    QRect frame, normal;
    in >> magic >> major >> minor >> frame >> normal;
    if (in.status() != QDataStream::Ok || magic != 0x1D9D0CB) return false;
    return frame.width() > 0 && frame.height() > 0 && normal.width() > 0 && normal.height() > 0;
}

}  // namespace

QRect ScreenAvailableFor(const QRect& r) {
    // The screen that shows most of the rectangle; the primary one when none shows any.
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect common = screen->geometry() & r;
        qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) best = screen, bestArea = area;
    }
    if (!best) best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect();
}

QRect FitOnScreen(const QRect& r, const QRect& available) {
    if (available.isEmpty()) return r;
    int w = std::clamp(r.width(), 1, available.width());
    int h = std::clamp(r.height(), 1, available.height());
    // 64-bit, for coordinates near the ends of an int.
    auto place = [](int at, int size, int lo, int extent) {
        return int(std::clamp<qint64>(at, lo, qint64(lo) + extent - size));
    };
    return QRect(place(r.x(), w, available.x(), available.width()), place(r.y(), h, available.y(), available.height()),
                 w, h);
}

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
    std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings) return false;
    QByteArray saved = settings->value(GeometryKey(key)).toByteArray();
    if (!SavedSizesSensible(saved) || !widget->restoreGeometry(saved)) return false;
    // Qt keeps a window of any size it is given, and moves it only when it is wholly off
    // every screen: a size larger than the screens is taken back to the free area of the
    // screen it is on, and the window is moved into that area. (A window as large as the
    // remembered one could be costs gigabytes for its buffer.)
    const Qt::WindowStates states = widget->windowState();
    const bool maximised = states & Qt::WindowMaximized;
    QRect normal = maximised ? widget->normalGeometry() : widget->geometry();
    QRect fitted = FitOnScreen(normal, ScreenAvailableFor(normal));
    // The game never goes full screen; a remembered full screen is no state of ours.
    const Qt::WindowStates wanted = states & ~Qt::WindowFullScreen;
    if (fitted != normal || wanted != states) {
        widget->setWindowState(wanted & ~Qt::WindowMaximized);
        widget->setGeometry(fitted);
        // Maximising keeps the geometry of the moment to come back to.
        if (maximised) widget->setWindowState(wanted);
    }
    return true;
}

void SaveGeometry(QWidget* widget, const QString& key) {
    std::unique_ptr<QSettings> settings = OpenSettings();
    if (settings) settings->setValue(GeometryKey(key), widget->saveGeometry());
}

void RememberGeometryOnHide(QWidget* widget, const QString& key) {
    widget->installEventFilter(new SaveOnHide(widget, key));
}

}  // namespace platform::desktop
