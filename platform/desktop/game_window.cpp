#include "platform/desktop/game_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <algorithm>
#include <utility>

#include "platform/accelerators.h"
#include "platform/desktop/qt_backend.h"
#include "platform/desktop/qt_text.h"
#include "platform/desktop/surface_view.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "platform/win31.h"

namespace platform::desktop {

namespace {

// The Qt key of a virtual key an accelerator table names (letters, digits, F1 to F12,
// Page Up and Page Down, Tab, Backspace, Delete, the arrows); 0 for a key without one.
int QtKeyOf(UINT vk) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + int(vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + int(vk - '0');
    if (vk >= VK_F1 && vk < VK_F1 + 12) return Qt::Key_F1 + int(vk - VK_F1);
    if (vk == 0x21) return Qt::Key_PageUp;    // VK_PRIOR
    if (vk == 0x22) return Qt::Key_PageDown;  // VK_NEXT
    switch (vk) {
        case VK_TAB: return Qt::Key_Tab;  // with Shift Qt reports Backtab; its shortcuts match it
        case VK_BACK: return Qt::Key_Backspace;
        case VK_DELETE: return Qt::Key_Delete;
        case VK_LEFT: return Qt::Key_Left;
        case VK_UP: return Qt::Key_Up;
        case VK_RIGHT: return Qt::Key_Right;
        case VK_DOWN: return Qt::Key_Down;
        default: return 0;
    }
}

}  // namespace

GameWindow::GameWindow(QtBackend* backend, HWND hwnd) : backend_(backend), hwnd_(hwnd) {
    // A main window follows the pointer (hover events) for the separators of dock widgets
    // and toolbars, which this one has none of: that work at every mouse move is spared.
    setAttribute(Qt::WA_Hover, false);
    // The program's icon comes from the application (set once by the back end).
    view_ = new SurfaceView(backend, hwnd, true, this);
    setCentralWidget(view_);
    // The keys of the accelerator tables go to the game as key presses, for its table to
    // turn into commands.
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (HACCEL h = 1; const std::vector<ACCEL>* entries = GetAcceleratorEntries(h); ++h) {
        for (const ACCEL& a : *entries) {
            const int qtKey = QtKeyOf(a.key);
            if (!(a.fVirt & FVIRTKEY) || qtKey == 0) continue;
            const WPARAM mods = ((a.fVirt & FSHIFT) ? MK_SHIFT : 0) | ((a.fVirt & FCONTROL) ? MK_CONTROL : 0);
            if (std::find(keys.begin(), keys.end(), std::make_pair(UINT(a.key), mods)) != keys.end()) continue;
            keys.emplace_back(a.key, mods);
            QKeyCombination combo(Qt::KeyboardModifiers((mods & MK_SHIFT ? Qt::ShiftModifier : Qt::NoModifier) |
                                                        (mods & MK_CONTROL ? Qt::ControlModifier : Qt::NoModifier)),
                                  Qt::Key(qtKey));
            auto* shortcut = new QShortcut(QKeySequence(combo), this);
            shortcut->setContext(Qt::WindowShortcut);
            const UINT vk = a.key;
            connect(shortcut, &QShortcut::activated, this,
                    [this, vk, mods] { backend_->Posted(PostKeyInput(vk, mods)); });
        }
    }
    Surface* s = GetWindowSurface(hwnd);
    if (s) resize(s->width, s->height + 30);
    RebuildMenu();
}

QAction* GameWindow::ActionFor(UINT id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* GameWindow::AddCommand(QWidget* owner, const MenuItem& item) {
    // Qt shows the text after a tab as the right-hand column, as Windows does.
    auto* action = new QAction(Q(item.text), owner);
    UINT id = item.id;
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
    action->setEnabled(!item.grayed);
    connect(action, &QAction::triggered, this, [this, id] {
        // The model is the truth: undo Qt's own toggling until the game changes the model.
        RefreshMenu();
        backend_->Posted(PostMenuCommand(hwnd_, id));
    });
    actions_.emplace(id, action);
    return action;
}

void GameWindow::AddItems(QMenu* menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.separator) {
            menu->addSeparator();
        } else if (item.popup) {
            QMenu* sub = menu->addMenu(Q(item.text));
            sub->setEnabled(!item.grayed);
            AddItems(sub, item.children);
        } else {
            menu->addAction(AddCommand(menu, item));
        }
    }
}

void GameWindow::RebuildMenu() {
    actions_.clear();
    QMenuBar* bar = menuBar();
    bar->clear();
    if (helpBar_) {
        bar->setCornerWidget(nullptr, Qt::TopRightCorner);
        delete helpBar_;
        helpBar_ = nullptr;
    }
    const std::vector<MenuItem>* items = GetMenuItems(GetMenu(hwnd_));
    if (!items) return;
    for (const MenuItem& item : *items) {
        QMenuBar* target = bar;
        // The help menu stands at the right end of the bar, as MF_HELP places it. A
        // desktop's own (global) menu bar shows no corner widget: there it comes last.
        if (item.helpRight && !bar->isNativeMenuBar()) {
            if (!helpBar_) {
                helpBar_ = new QMenuBar(bar);
                helpBar_->setNativeMenuBar(false);
                bar->setCornerWidget(helpBar_, Qt::TopRightCorner);
            }
            target = helpBar_;
        }
        if (item.popup) {
            QMenu* menu = target->addMenu(Q(item.text));
            menu->setEnabled(!item.grayed);
            AddItems(menu, item.children);
        } else if (!item.separator) {
            target->addAction(AddCommand(target, item));  // an item on the bar itself
        }
    }
}

void GameWindow::RefreshMenu() {
    HMENU hmenu = GetMenu(hwnd_);
    size_t commands = 0;
    bool rebuild = false;
    WalkMenu(hmenu, [&](const MenuItem& item, int) {
        if (item.popup || item.separator) return;
        ++commands;
        auto range = actions_.equal_range(item.id);
        if (range.first == range.second) {
            rebuild = true;
            return;
        }
        for (auto it = range.first; it != range.second; ++it) {
            QAction* a = it->second;
            if (a->text() != Q(item.text)) a->setText(Q(item.text));
            a->setCheckable(item.checked || a->isCheckable());
            a->setChecked(item.checked);
            a->setEnabled(!item.grayed);
        }
    });
    if (rebuild || commands != actions_.size()) RebuildMenu();
}

void GameWindow::closeEvent(QCloseEvent* e) {
    if (destroyed) {
        e->accept();
        return;
    }
    // The window's close box asks the game, which destroys the window itself.
    e->ignore();
    backend_->Posted(PostCloseRequest(hwnd_));
}

void GameWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && GetCapture() == hwnd_)
        backend_->LoseCapture();
}

}  // namespace platform::desktop
