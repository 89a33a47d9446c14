// Where the game's window and its help window open, and what is remembered of them
// between runs (QSettings, in the player's configuration folder): the place and size of
// each, and whether the game's window was maximised.
#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace platform::desktop {

// The game's window when it is not maximised: its board at 640 x 480 or more, about
// three quarters of the screen's free height, centred on the free area; never larger than
// that area. menuHeight: the height of the window's menu bar.
QRect NormalGameGeometry(const QRect& available, int menuHeight);

// The help window: a column at the right of the screen's free area from `top` (below the
// game's menu bar) down, wide enough to read, leaving most of the screen to the board.
QRect HelpGeometry(const QRect& available, int top);

// Whether a window manager runs (on X11, one that announces itself as EWMH asks). Without
// one nobody maximises the window, so it takes the screen's free area itself. Other
// platforms always have one (a Wayland compositor, the offscreen platform's own).
bool WindowManagerRunning();

// The free area of the screen that shows most of a rectangle (the primary screen's when
// none shows any of it).
QRect ScreenAvailableFor(const QRect& r);

// A rectangle no larger than the free area and moved into it, as little as it takes.
QRect FitOnScreen(const QRect& r, const QRect& available);

// Puts a widget where it was last time (key: "window", "help"); false when nothing is
// remembered or what is remembered cannot be used (no size, or a settings file that is no
// regular file). A size beyond the screens is taken back to the free area of the screen,
// and a place off the screens moved onto it. A remembered maximised state is set on the
// widget, for its show() to take.
bool RestoreGeometry(QWidget* widget, const QString& key);
void SaveGeometry(QWidget* widget, const QString& key);

// Saves the widget's geometry whenever it is hidden or closed.
void RememberGeometryOnHide(QWidget* widget, const QString& key);

}  // namespace platform::desktop
