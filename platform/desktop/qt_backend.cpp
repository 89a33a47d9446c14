#include "platform/desktop/qt_backend.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "platform/desktop/dialog_window.h"
#include "platform/desktop/file_filters.h"
#include "platform/desktop/game_window.h"
#include "platform/desktop/qt_text.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/surface_view.h"
#include "platform/desktop/window_geometry.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/window_table.h"

namespace platform::desktop {

namespace {

// The help window opens at the right of the screen, below the game's menu bar, so that
// the menu stays within reach.
void PlaceHelpWindow(QWidget* help, QMainWindow* game) {
    QScreen* screen = game ? game->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect free = screen->availableGeometry();
    int top = free.top();
    if (game && game->isVisible()) top = game->mapToGlobal(QPoint(0, game->menuBar()->height())).y();
    help->setGeometry(HelpGeometry(free, top));
}

}  // namespace

QtBackend::QtBackend(SdlAudio* audio) : audio_(audio) {
    QApplication::setQuitOnLastWindowClosed(false);
}

QtBackend::~QtBackend() {
    for (DialogWindow* d : dialogs_) {
        d->ended = true;
        delete d;
    }
    dialogs_.clear();
    delete help_.data();
    if (main_) {
        main_->destroyed = true;
        delete main_;
    }
    if (waitCursor_) QApplication::restoreOverrideCursor();
}

void QtBackend::Posted(bool posted) {
    if (posted) posted_ = true;
}

void QtBackend::LoseCapture() {
    // The release that will not come: the layer ends the drag at the last position.
    if (GetCapture()) {
        CaptureLost();
        posted_ = true;
    }
}

void QtBackend::Uncovered(const QRect& globalFrame) {
    if (!main_ || !main_->isVisible() || globalFrame.isEmpty()) return;
    SurfaceView* v = main_->view();
    qreal dpr = v->devicePixelRatioF();
    QRect local(v->mapFromGlobal(globalFrame.topLeft()), globalFrame.size());
    ViewRect c = ViewRectToClient(v->placement(), int(std::floor(local.left() * dpr)), int(std::floor(local.top() * dpr)),
                                  int(std::ceil((local.right() + 1) * dpr)), int(std::ceil((local.bottom() + 1) * dpr)));
    Surface* s = GetWindowSurface(main_->hwnd());
    if (!s) return;
    RECT rc{int16_t(std::clamp(c.left, 0, s->width)), int16_t(std::clamp(c.top, 0, s->height)),
            int16_t(std::clamp(c.right, 0, s->width)), int16_t(std::clamp(c.bottom, 0, s->height))};
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    InvalidateRect(main_->hwnd(), &rc, TRUE);
    posted_ = true;
}

void QtBackend::FirstPainted() {
    if (firstPainted_) return;
    firstPainted_ = true;
    if (firstPaintHook_) firstPaintHook_();
}

void QtBackend::WindowShown(HWND hwnd, int nCmdShow) {
    Window* w = FindWindowRecord(hwnd);
    if (!w || w->kind != WindowKind::TopLevel) return;
    if (!main_) {
        main_ = new GameWindow(this, hwnd);
        main_->setWindowTitle(Q(w->text));
    }
    if (nCmdShow == SW_HIDE) {
        main_->hide();
        return;
    }
    if (shown_) {
        main_->show();
        return;
    }
    shown_ = true;
    QScreen* screen = main_->screen();
    // Without a window manager (a bare X server) nobody maximises the window, so it takes
    // the screen's free area itself; there is no other size to remember then.
    if (!WindowManagerRunning()) {
        if (screen) main_->setGeometry(screen->availableGeometry());
        main_->showMaximized();
        return;
    }
    rememberGeometry_ = true;
    // As the player left it last time; the first time maximised, as the game asks, with
    // a sensible size to come back to.
    if (RestoreGeometry(main_, QStringLiteral("window"))) {
        main_->show();
        return;
    }
    if (screen) main_->setGeometry(NormalGameGeometry(screen->availableGeometry(), main_->menuBar()->sizeHint().height()));
    main_->showMaximized();
}

void QtBackend::WindowDestroyed(HWND hwnd) {
    if (main_ && main_->hwnd() == hwnd) {
        if (rememberGeometry_) SaveGeometry(main_, QStringLiteral("window"));
        main_->destroyed = true;
        main_->hide();
        main_->deleteLater();
        main_ = nullptr;
    }
}

void QtBackend::ShowBoardFirst() {
    // The game shows its window and paints it (UpdateWindow) before it opens its first
    // box, as the board was on the screen before the box on the original system: the
    // window's first paint is let through first, for at most a tenth of a second, with no
    // input taken meanwhile.
    if (firstPainted_ || !main_ || !main_->isVisible()) return;
    QElapsedTimer waited;
    waited.start();
    QTimer wake;  // the wait below ends even when no window event comes
    wake.start(5);
    while (!firstPainted_ && waited.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

void QtBackend::DialogOpened(HWND hdlg) {
    ShowBoardFirst();
    QWidget* owner = dialogs_.empty() ? static_cast<QWidget*>(main_) : dialogs_.back();
    // Dialogs are shown at a whole factor, the largest the board's scale allows.
    int factor = main_ ? main_->view()->placement().FloorFactor() : 1;
    auto* d = new DialogWindow(this, hdlg, owner, factor);
    // Where the template puts it, relative to the drawing of its owner.
    Window* rec = FindWindowRecord(hdlg);
    if (rec && main_) {
        SurfaceView* v = main_->view();
        Placement p = v->placement();
        ViewRect corner = ClientRectToView(p, rec->rect.left, rec->rect.top, rec->rect.left + 1, rec->rect.top + 1);
        qreal dpr = v->devicePixelRatioF();
        d->move(v->mapToGlobal(QPoint(int(corner.left / dpr), int(corner.top / dpr))));
    }
    dialogs_.push_back(d);
    d->show();
    d->raise();
    d->activateWindow();
}

void QtBackend::DialogClosed(HWND hdlg) {
    for (auto it = dialogs_.begin(); it != dialogs_.end(); ++it) {
        if ((*it)->hdlg() == hdlg) {
            DialogWindow* d = *it;
            dialogs_.erase(it);
            d->ended = true;
            Uncovered(d->frameGeometry());
            d->hide();
            d->deleteLater();
            break;
        }
    }
    if (main_) main_->activateWindow();
}

void QtBackend::SurfaceChanged(HWND hwnd, const RECT& rc) {
    if (main_ && main_->hwnd() == hwnd) {
        main_->view()->SurfaceRectChanged(rc);
        return;
    }
    Window* w = FindWindowRecord(hwnd);
    if (!w) return;
    for (DialogWindow* d : dialogs_)
        if (d->hdlg() == w->parent) d->SurfaceChanged(hwnd, rc);
}

void QtBackend::CaptionChanged(HWND hwnd, const std::string& text) {
    if (main_ && main_->hwnd() == hwnd) {
        main_->setWindowTitle(Q(text));
        return;
    }
    for (DialogWindow* d : dialogs_)
        if (d->hdlg() == hwnd) d->setWindowTitle(Q(text));
}

void QtBackend::MenuChanged(HMENU hmenu) {
    if (audio_ && soundSwitch_) {
        if (const MenuItem* item = FindMenuItem(hmenu, soundSwitch_)) {
            const bool switchedOn = item->checked && !soundChecked_;
            soundChecked_ = item->checked;
            audio_->SoundSwitched(item->checked);
            // The device is opened when the player switches sound on, so that a missing
            // one is told at once rather than at some later cue.
            if (switchedOn && !audio_->Ready()) SoundUnavailable();
        }
    }
    if (main_ && GetMenu(main_->hwnd()) == hmenu) main_->RefreshMenu();
}

void QtBackend::SoundUnavailable() {
    if (!soundChecked_ || soundOffDue_) return;
    soundOffDue_ = true;
}

void QtBackend::TellOfSound() {
    if (!main_ || !dialogs_.empty() || !main_->isVisible()) return;  // after the dialog, not over it
    if (soundOffDue_) {
        soundOffDue_ = false;
        soundNoticeDue_ = true;
        // Switched off by the game's own command, as the player would: its check mark and
        // its setting stay one. The notice follows once the game has done it.
        if (soundChecked_ && PostMenuCommand(main_->hwnd(), soundSwitch_)) {
            posted_ = true;
            return;
        }
    }
    if (!soundNoticeDue_) return;
    soundNoticeDue_ = false;
    MessageBox(main_->hwnd(),
               "No sound can be played: " + audio_->failure() +
                   ".\nSound is switched off; switching it on again tries once more.",
               QGuiApplication::applicationDisplayName().toStdString(), MB_OK | MB_ICONEXCLAMATION);
}

void QtBackend::ControlChanged(HWND hctl) {
    Window* w = FindWindowRecord(hctl);
    if (!w) return;
    for (DialogWindow* d : dialogs_)
        if (d->hdlg() == w->parent) d->ControlChanged(hctl);
}

void QtBackend::ShowPaintedNow() {
    // The repaints the views asked for (update) wait as posted requests of their windows:
    // they are painted and put on the screen now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

bool QtBackend::WaitForInput() {
    // Runs the toolkit until one of our handlers posted a message for the game.
    posted_ = false;
    TellOfSound();
    if (wake_ >= 0) {
        wakeTimer_.setSingleShot(true);
        wakeTimer_.setTimerType(Qt::PreciseTimer);
        QObject::disconnect(&wakeTimer_, nullptr, nullptr, nullptr);
        QObject::connect(&wakeTimer_, &QTimer::timeout, [this] { posted_ = true; });
        wakeTimer_.start(int(wake_));
        wake_ = -1;
    }
    while (!posted_) {
        // The game's loop is no event loop of Qt's: the closed dialogs and windows left to
        // deleteLater() would never go (each keeps its native window and buffers). Here no
        // handler of ours is running, so they go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

int QtBackend::MessageBox(HWND, const std::string& text, const std::string& caption, UINT style) {
    ++messageBoxes_;
    QMessageBox box(main_);
    box.setWindowTitle(Q(caption));
    box.setText(Q(text));
    switch (style & 0xF0) {
        case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (style & 0x0F) {
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        case MB_OKCANCEL:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    int answer = box.exec();
    Uncovered(box.frameGeometry());
    switch (answer) {
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        case QMessageBox::Cancel: return IDCANCEL;
        default: return IDOK;
    }
}

bool QtBackend::FileDialog(HWND, const FileDialogRequest& request, std::string* chosen) {
    QFileDialog dialog(main_);
    QStringList filters;
    for (const auto& [description, pattern] : request.filters) filters << Q(QtFilterLine(description, pattern));
    if (filters.isEmpty()) filters << QStringLiteral("All Files (*)");
    dialog.setNameFilters(filters);
    int index = request.filterIndex - 1;
    if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters[index]);
    dialog.setDirectory(request.initialDir.empty() ? QDir::currentPath() : Q(request.initialDir));
    QList<QUrl> sidebar = dialog.sidebarUrls();
    for (const std::string& place : request.places) sidebar << QUrl::fromLocalFile(Q(place));
    dialog.setSidebarUrls(sidebar);
    // Wide enough for the whole name, size, type and date of a file.
    if (QScreen* screen = main_ ? main_->screen() : QGuiApplication::primaryScreen()) {
        QSize free = screen->availableGeometry().size();
        dialog.resize(std::min(std::max(dialog.width(), 820), free.width()),
                      std::min(std::max(dialog.height(), 520), free.height()));
    }
    // The name takes the free width; size, type and date are shown whole.
    if (auto* list = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    if (request.save) {
        dialog.setWindowTitle(QStringLiteral("Save As"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Saving appends to the file, so an existing file is no reason to ask.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        dialog.setWindowTitle(request.title.empty() ? QStringLiteral("Open") : Q(request.title));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    for (;;) {
        bool accepted = dialog.exec() == QDialog::Accepted;
        Uncovered(dialog.frameGeometry());
        if (!accepted || dialog.selectedFiles().isEmpty()) return false;
        QString path = dialog.selectedFiles().first();
        QFileInfo info(path);
        if (request.save && (request.flags & OFN_CREATEPROMPT) && !info.exists()) {
            QMessageBox ask(QMessageBox::Question, QStringLiteral("Save As"),
                            QStringLiteral("%1\nThis file does not exist.\nCreate the file?")
                                .arg(QDir::toNativeSeparators(path)),
                            QMessageBox::Yes | QMessageBox::No, main_);
            bool yes = ask.exec() == QMessageBox::Yes;
            Uncovered(ask.frameGeometry());
            if (!yes) continue;  // back to the dialog, as Windows does
        }
        if (!request.save && !info.isFile()) continue;
        *chosen = path.toStdString();
        return true;
    }
}

void QtBackend::SetCursor(CursorShape shape) {
    if (shape == CursorShape::Wait && !waitCursor_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
    } else if (shape == CursorShape::Arrow && waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
}

void QtBackend::CaptureChanged(HWND) {}

void QtBackend::Help(HWND, const std::string& helpFile, UINT command, const std::string& key) {
    if (command == HELP_QUIT) {
        if (help_) {
            help_->close();
            delete help_.data();
        }
        return;
    }
    if (!help_) {
        help_ = new HelpViewer();
        if (!RestoreGeometry(help_, QStringLiteral("help"))) PlaceHelpWindow(help_, main_);
        RememberGeometryOnHide(help_, QStringLiteral("help"));
    }
    if (command == HELP_KEY)
        help_->ShowKey(helpFile, key);
    else
        help_->ShowIndex(helpFile);
}

void QtBackend::PlaySound(const std::string& path) {
    if (audio_ && !audio_->Play(path) && !audio_->failure().empty()) SoundUnavailable();
}

}  // namespace platform::desktop
