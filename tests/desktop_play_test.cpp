// The real program on Qt's offscreen platform plays one full round through its own
// window: mouse events on the scaled board, menu actions, the file dialogs, the Select
// Picture dialog and a message box, each answered through its widgets.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "game/edit_commands.h"
#include "tests/support/desktop_app.h"
#include "tests/support/private_config.h"
#include "platform/desktop/game_window.h"
#include "platform/desktop/surface_view.h"
#include "platform/desktop/dialog_window.h"
#include "platform/desktop/qt_backend.h"
#include "platform/surface.h"
#include "platform/window_table.h"
#include "shell/run_game.h"
#include "tests/support/headless_game.h"
#include "tests/play_scenarios.h"

namespace pd = platform::desktop;
using namespace play_test;

namespace {

using quiltora_test::App;
using quiltora_test::RunProgram;
using quiltora_test::SendMouse;

// Sends the press and the release straight to the widget at its centre. The last argument is the
// set of buttons held after the event, so it is empty for the release.
void ClickWidget(QWidget* w) {
    QPoint c = w->rect().center();
    SendMouse(w, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton);
}

// The board as a player sees it: client pixel (x, y) is the centre of its scaled square.
class Board {
public:
    // Keeps a plain pointer and owns nothing, so a Board must not outlive the view. The tests make
    // a new one for each use.
    explicit Board(pd::SurfaceView* view) : view_(view) {}
    QPoint At(int x, int y) const {
        return view_->ClientToView(x, y);
    }
    // The button is passed twice: as the one that changed and as the one now held down.
    void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
        SendMouse(view_, QEvent::MouseButtonPress, At(x, y), b, b);
    }
    void Release(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
        SendMouse(view_, QEvent::MouseButtonRelease, At(x, y), b, Qt::NoButton);
    }
    void Click(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
        Press(x, y, b);
        Release(x, y, b);
    }
    // Presses, moves in five equal parts and releases. From (32, 29) to (182, 229) the moves go to
    // (62, 69), (92, 109), (122, 149), (152, 189) and (182, 229), so the pointer is already at the
    // target when the button comes up. A move changes no button but reports the left one as held.
    void Drag(int x0, int y0, int x1, int y1) {
        Press(x0, y0);
        for (int i = 1; i <= 5; i++)
            SendMouse(view_, QEvent::MouseMove, At(x0 + (x1 - x0) * i / 5, y0 + (y1 - y0) * i / 5), Qt::NoButton,
                      Qt::LeftButton);
        Release(x1, y1);
    }
    // What the view shows at client pixel (x, y).
    COLORREF Shown(int x, int y) const {
        // Grabbing renders the widget into an image, so the test sees the scaled picture and not
        // the game's own surface.
        QImage shot = view_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The image is in device pixels and the position in widget units: at a ratio of 2, (10, 5)
        // is read at (20, 10).
        QPoint at = At(x, y) * shot.devicePixelRatio();
        QRgb c = shot.pixel(at);
        // Rebuilt channel by channel because the two types order them differently: COLORREF has
        // red in its lowest byte, QRgb has blue there.
        return RGB(qRed(c), qGreen(c), qBlue(c));
    }

private:
    pd::SurfaceView* view_;
};

// The text must match exactly, and hidden or disabled buttons are passed over. Null means there is
// no such button at the moment, which callers take as a reason to try again on a later tick.
QPushButton* ButtonWithText(QWidget* parent, const QString& text) {
    for (QPushButton* b : parent->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisible() && b->isEnabled()) return b;
    return nullptr;
}

using Steps = std::vector<std::pair<const char*, std::function<bool()>>>;

// Runs the program and plays the steps, one per tick of a timer; a step returns false to
// be tried again on the next tick. A round stuck for a minute ends the test process.
// Returns the program's result, once the back end is uninstalled.
int PlaySteps(pd::QtBackend& backend, Steps& steps) {
    // The timer's lambda works on this local through a pointer. That holds because RunProgram runs
    // the event loop inside this function, and the timer goes away with the same frame.
    size_t nextStep = 0;
    size_t* next = &nextStep;
    QTimer timerObject;
    QTimer* timer = &timerObject;
    auto ticks = std::make_shared<int>(0);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [&backend, &steps, next, timer, ticks] {
        // 3000 ticks of 20 ms make 60 seconds. The count is never reset, so this is the limit for
        // all the steps together and not for each one.
        if (++*ticks > 3000) {
            std::fprintf(stderr, "the round got stuck at: %s\n", *next < steps.size() ? steps[*next].first : "the end");
            if (QWidget* m = QApplication::activeModalWidget())
                std::fprintf(stderr, "a modal window is open: %s \"%s\"\n", m->metaObject()->className(),
                             m->windowTitle().toStdString().c_str());
            if (pd::DialogWindow* d = backend.dialog())
                for (QPushButton* b : d->findChildren<QPushButton*>())
                    std::fprintf(stderr, "dialog button \"%s\" visible %d enabled %d\n", b->text().toStdString().c_str(),
                                 int(b->isVisible()), int(b->isEnabled()));
            // _Exit runs no destructors or exit handlers, so the process ends at once even from
            // inside a modal dialog's event loop.
            std::_Exit(1);
        }
        if (*next >= steps.size()) {
            timer->stop();
            return;
        }
        // The index moves on only after a step has returned true. A step that opens a dialog
        // therefore leaves it for the next step to answer, and a step must return false before it
        // has clicked anything, or the click would be repeated on the next tick.
        if (steps[*next].second()) ++*next;
    });
    timer->start();
    int result = RunProgram();
    platform::SetBackend(nullptr);
    // Fails when the program ended on its own before the list was through.
    EXPECT_EQ(nextStep, steps.size()) << "every step was played";
    return result;
}

TEST(DesktopPlay, OneFullRoundThroughTheProgramsOwnWindow) {
    // A folder of our own, with one picture file to open.
    auto dir = std::filesystem::temp_directory_path() / ("quiltora_desktop_play_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string pics = (dir / "animals.qui").string();
    const std::string mine = (dir / "mine.qui").string();
    {
        // The inner block closes the stream, so the file is complete on disk before the program
        // opens it.
        std::ofstream out(pics, std::ios::binary);
        out << PictureFileBytes(3);
    }
    auto oldFolder = std::filesystem::current_path();
    // The current folder belongs to the whole process. It is put back after the round, before this
    // folder is removed.
    std::filesystem::current_path(dir);

    App();
    pd::QtBackend backend;
    platform::SetBackend(&backend);

    // The round, one step per tick; a step returns false to be tried again on the next.
    Steps steps;
    // Asked for anew each time, because the window exists only once the program is running; the
    // first step waits for it.
    auto window = [&] { return backend.mainWindow(); };
    auto board = [&] { return Board(window()->view()); };
    // Looks for both kinds of dialog: the back end's own dialog window and any modal Qt widget,
    // such as a file dialog or message box.
    auto idle = [&] { return !backend.dialog() && !QApplication::activeModalWidget(); };
    auto menu = [&](UINT id) {
        QAction* a = window()->ActionFor(id);
        EXPECT_NE(a, nullptr) << "command " << id;
        if (a) a->trigger();
    };
    // Returns false until a file dialog is the active modal window. The name is also written into
    // the edit field, so that accept finds it there even for a file that does not exist yet.
    auto fileDialog = [&](const std::string& path) {
        auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!fd) return false;
        // Typed as a player would: the folder, then the file's name.
        std::filesystem::path p(path);
        fd->setDirectory(QString::fromStdString(p.parent_path().string()));
        fd->selectFile(QString::fromStdString(p.filename().string()));
        if (auto* edit = fd->findChild<QLineEdit*>("fileNameEdit")) edit->setText(QString::fromStdString(p.filename().string()));
        // Called by name because accept is protected in QFileDialog. The direct connection runs it
        // before the call returns.
        QMetaObject::invokeMethod(fd, "accept", Qt::DirectConnection);
        return true;
    };
    auto pressInDialog = [&](const QString& text) {
        pd::DialogWindow* d = backend.dialog();
        if (!d || !d->isVisible()) return false;
        QPushButton* b = ButtonWithText(d, text);
        if (!b) return false;
        ClickWidget(b);
        return true;
    };

    steps.push_back({"dismiss the About box", [&] { return window() && pressInDialog("OK"); }});
    steps.push_back({"take the square from the bar", [&] {
                         if (!idle()) return false;
                         board().Click(ButtonX(3), kBarY);
                         return true;
                     }});
    // From here on a step usually begins by checking what the one before it did, since the game
    // has had a tick to respond by then.
    steps.push_back({"drag it onto the board", [&] {
                         EXPECT_EQ(nShape, 3);
                         EXPECT_EQ(board().Shown(32, 29), ShownColour(3));
                         // Grabs the piece at (32, 29) and moves it by (150, 200). The next step
                         // finds its first point at (160, 207) and its colour under the drop
                         // point.
                         board().Drag(32, 29, 182, 229);
                         return true;
                     }});
    steps.push_back({"rotate it left and right", [&] {
                         EXPECT_EQ(SHAPE[3].nShapeOnBoard, 1);
                         EXPECT_EQ(SHAPE[3].ptcurr[0].x, 160);
                         EXPECT_EQ(SHAPE[3].ptcurr[0].y, 207);
                         EXPECT_EQ(board().Shown(182, 229), ShownColour(3));
                         // Press and release at one spot turn the piece without moving it. The
                         // right button undoes the left one's turn, so the next step expects the
                         // first point at x = 160 again.
                         board().Click(182, 229);
                         board().Click(182, 229, Qt::RightButton);
                         return true;
                     }});
    steps.push_back({"take the parallelogram and flip it", [&] {
                         EXPECT_EQ(SHAPE[3].ptcurr[0].x, 160) << "left then right: as it was";
                         board().Click(ButtonX(6), kBarY);
                         board().Drag(54, 29, 154, 329);
                         menu(70);
                         return true;
                     }});
    steps.push_back({"open a picture file", [&] {
                         EXPECT_EQ(SHAPE[6].ptcurr[0].x, 154);
                         EXPECT_EQ(SHAPE[6].ptcurr[1].x, 110);
                         EXPECT_EQ(board().Shown(130, 315), ShownColour(6));
                         menu(85);
                         return true;
                     }});
    steps.push_back({"choose it in the Open dialog", [&] { return fileDialog(pics); }});
    steps.push_back({"leaf to the second picture", [&] { return pressInDialog("+"); }});
    steps.push_back({"choose it", [&] {
                         // The index counts from zero, so 1 is the second picture.
                         EXPECT_EQ(nSelectIndex, 1);
                         return pressInDialog("OK");
                     }});
    steps.push_back({"show the answer", [&] {
                         if (!idle()) return false;
                         EXPECT_EQ(nPicOnBoard, 1);
                         EXPECT_EQ(SHAPE[3].nShapeOnBoard, 0) << "the pieces went back to the bar";
                         // The same client pixel is read twice: black while only the picture's
                         // outline is shown, and in the square's colour once the answer is on.
                         EXPECT_EQ(board().Shown(353, 239), kBlack);
                         EXPECT_EQ(window()->windowTitle().toStdString(), "QUILTORAs - " + Upper(pics));
                         menu(80);
                         return true;
                     }});
    steps.push_back({"start a new picture", [&] {
                         EXPECT_EQ(board().Shown(353, 239), ShownColour(3));
                         EXPECT_TRUE(window()->ActionFor(80)->isChecked());
                         menu(95);
                         return true;
                     }});
    steps.push_back({"lay out all seven pieces", [&] {
                         EXPECT_EQ(nMakeMode, 1);
                         for (int k = 0; k < 7; k++) {
                             board().Click(ButtonX(k), kBarY);
                             // Each piece is taken from the bar, grabbed at a point inside its
                             // home position and moved by its own offset, so the pieces end up on
                             // the board one after the other.
                             POINT in = HomeInterior(k);
                             board().Drag(in.x, in.y, in.x + LeftHalfOffset(k).x, in.y + LeftHalfOffset(k).y);
                         }
                         return true;
                     }});
    steps.push_back({"save it", [&] {
                         for (int k = 0; k < 7; k++) EXPECT_EQ(SHAPE[k].nShapeOnBoard, 1) << "piece " << k;
                         EXPECT_TRUE(window()->ActionFor(50)->isEnabled());
                         // Looks at (495, 329), which is 313 pixels to the right of (182, 329).
                         EXPECT_EQ(board().Shown(182 + 313, 329), kBlack) << "the Save Mode copy";
                         menu(50);
                         return true;
                     }});
    steps.push_back({"name a new file in Save As", [&] { return fileDialog(mine); }});
    // The chosen file is not there yet, so a question follows the Save As dialog. The step waits
    // until the message box is the active modal window.
    steps.push_back({"agree to create it", [&] {
                         auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         if (!box) return false;
                         box->button(QMessageBox::Yes)->click();
                         return true;
                     }});
    steps.push_back({"exit", [&] {
                         // Waits for the message box to be gone, so the save is over before the
                         // count, the title and the exit.
                         if (!idle()) return false;
                         EXPECT_EQ(nPicCnt, 1);
                         EXPECT_EQ(window()->windowTitle().toStdString(), "QUILTORAs - " + Upper(mine));
                         menu(10);
                         return true;
                     }});

    int result = PlaySteps(backend, steps);
    std::filesystem::current_path(oldFolder);

    EXPECT_EQ(result, 0);
    std::string saved = ReadWholeFile(mine);
    // The 7 byte mark QUIPICS and 294 bytes for the single picture, 301 in all.
    EXPECT_EQ(saved.size(), 7u + 294u);
    EXPECT_EQ(saved.substr(0, 7), "QUIPICS");
    // The program must have destroyed all its windows by the time it returned.
    EXPECT_EQ(platform::LiveWindowCount(), 0);
    std::filesystem::remove_all(dir);
}

// The keys of the accelerator table reach the game from the window's own shortcuts:
// Ctrl+Z takes a drop back, Ctrl+Shift+Z makes it again, and the Edit items follow.
TEST(DesktopPlay, EditKeysUndoAndRedoADrop) {
    App();
    pd::QtBackend backend;
    platform::SetBackend(&backend);
    auto window = [&] { return backend.mainWindow(); };
    auto board = [&] { return Board(window()->view()); };
    // Finds the shortcut by its key sequence and fires its signal directly, so neither keyboard
    // focus nor key delivery plays a part. A missing shortcut is recorded as a failure but still
    // returns true, so the round goes on instead of retrying until the time limit.
    auto press = [&](QKeySequence keys) {
        for (QShortcut* sc : window()->findChildren<QShortcut*>())
            if (sc->key() == keys) {
                QMetaObject::invokeMethod(sc, "activated");
                return true;
            }
        ADD_FAILURE() << "no shortcut " << keys.toString().toStdString();
        return true;
    };
    Steps steps = {
        {"dismiss the About box",
         [&] {
             // The window is checked first; without a window, a visible dialog or an OK button,
             // the pointer ends up null and the step is tried again.
             pd::DialogWindow* d = window() ? backend.dialog() : nullptr;
             QPushButton* ok = (d && d->isVisible()) ? ButtonWithText(d, "OK") : nullptr;
             if (!ok) return false;
             ClickWidget(ok);
             return true;
         }},
        {"drop the square on the board",
         [&] {
             // The About box must be gone before the board is clicked.
             if (backend.dialog()) return false;
             EXPECT_FALSE(window()->ActionFor(IDM_UNDO)->isEnabled());
             board().Click(ButtonX(3), kBarY);
             board().Drag(32, 29, 182, 229);
             return true;
         }},
        {"Ctrl+Z", [&] {
             EXPECT_EQ(SHAPE[3].nShapeOnBoard, 1);
             EXPECT_TRUE(window()->ActionFor(IDM_UNDO)->isEnabled());
             return press(QKeySequence(Qt::CTRL | Qt::Key_Z));
         }},
        {"Ctrl+Shift+Z", [&] {
             EXPECT_EQ(SHAPE[3].nShapeOnBoard, 0) << "undone";
             // The board itself is checked as well as the piece's state: the undone drop must
             // leave plain white where the square lay.
             EXPECT_EQ(board().Shown(182, 229), kWhite);
             EXPECT_TRUE(window()->ActionFor(IDM_REDO)->isEnabled());
             return press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
         }},
        {"exit", [&] {
             EXPECT_EQ(SHAPE[3].nShapeOnBoard, 1) << "redone";
             EXPECT_EQ(board().Shown(182, 229), ShownColour(3));
             EXPECT_FALSE(window()->ActionFor(IDM_REDO)->isEnabled());
             // A redo with an empty history is sent just before the exit, and the program must
             // still end with result 0.
             EXPECT_TRUE(press(QKeySequence(Qt::CTRL | Qt::Key_Y)));  // nothing left to redo
             window()->ActionFor(10)->trigger();
             return true;
         }},
    };
    // PlaySteps has already uninstalled the back end when it returns, so nothing is left to undo
    // here.
    EXPECT_EQ(PlaySteps(backend, steps), 0);
}

}  // namespace
