// The game's main window: its menu bar, its accelerator keys and the view of its drawing.
#pragma once

#include <QMainWindow>
#include <map>
#include <vector>

#include "platform/menu.h"
#include "platform/win_types.h"

class QAction;
class QMenu;
class QMenuBar;

namespace platform::desktop {

class QtBackend;
class SurfaceView;

class GameWindow : public QMainWindow {
public:
    GameWindow(QtBackend* backend, HWND hwnd);
    SurfaceView* view() const { return view_; }
    HWND hwnd() const { return hwnd_; }
    void RebuildMenu();
    void RefreshMenu();
    // The action for a command number on the bar or in a menu (nullptr if none).
    QAction* ActionFor(UINT id) const;
    QMenuBar* helpBar() const { return helpBar_; }
    bool destroyed = false;

protected:
    void closeEvent(QCloseEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void AddItems(QMenu* menu, const std::vector<MenuItem>& items);
    QAction* AddCommand(QWidget* owner, const MenuItem& item);

    QtBackend* backend_;
    HWND hwnd_;
    SurfaceView* view_;
    QMenuBar* helpBar_ = nullptr;
    std::multimap<UINT, QAction*> actions_;
};

}  // namespace platform::desktop
