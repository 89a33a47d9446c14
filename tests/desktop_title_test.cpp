// The titles the window system is given, on a real X server of the test's own (Xvfb, when
// it is installed): the game's caption once, as the game sets it, with nothing added by
// the toolkit, for the main window with a picture file open and for a dialog.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "QUILTORA.h"
#include "platform/backend.h"
#include "platform/desktop/desktop_main.h"
#include "platform/desktop/dialog_window.h"
#include "platform/desktop/game_window.h"
#include "platform/desktop/qt_backend.h"
#include "tests/support/desktop_app.h"
#include "tests/support/picture_files.h"

namespace pd = platform::desktop;
using quiltora_test::App;
using quiltora_test::Poll;
using quiltora_test::RunProgram;

namespace {

// An X server for this process alone, on the first free display; none when Xvfb is not
// installed.
class OwnXServer {
public:
    OwnXServer() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The number and its newline come in two writes: the server ends itself when the
        // second finds the pipe closed, so the line is read whole.
        std::string line;
        bool whole = false;
        char c;
        while (pid_ > 0 && !whole && line.size() < 16) {
            const ssize_t n = ::read(fds[0], &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            if (!(whole = c == '\n')) line += c;
        }
        ::close(fds[0]);
        if (whole && !line.empty()) display_ = ":" + line;
    }
    ~OwnXServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// A text property of a window, as the X server holds it.
std::string XProperty(QWindow* window, const char* name) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window) return "(no X connection)";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!atom) return "(no atom)";
    // Asked on the toolkit's own connection: its title requests went before this one.
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window->winId()), atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    std::free(atom);
    std::string value = r ? std::string(static_cast<const char*>(xcb_get_property_value(r)),
                                        size_t(xcb_get_property_value_length(r)))
                          : "(no reply)";
    std::free(r);
    return value;
}

struct Titles {
    std::string widget, window, netWmName, wmName;
};

Titles TitlesOf(QWidget* w) {
    return {w->windowTitle().toStdString(), w->windowHandle()->title().toStdString(),
            XProperty(w->windowHandle(), "_NET_WM_NAME"), XProperty(w->windowHandle(), "WM_NAME")};
}

TEST(WindowTitle, TheWindowSystemGetsTheGamesCaptionOnce) {
    OwnXServer server;
    if (server.display().empty()) GTEST_SKIP() << "no Xvfb to run an X server";
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    App();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    pd::ApplyProgramIdentity({"QUILTORAs", "quiltoras", "icons/hicolor/32x32/apps/quiltoras.png", 75});

    const auto dir = std::filesystem::temp_directory_path() / ("quiltora_title_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "animals.qui").string();
    std::ofstream(path, std::ios::binary) << picture_test::PictureFile(2);

    pd::QtBackend backend;
    platform::SetBackend(&backend);
    enum Stage { About, Board, Files, Select, Closed, Done } stage = About;
    Titles main, dialog;
    QTimer timer;
    Poll(timer, 1500, [&] { return "stuck at stage " + std::to_string(int(stage)); }, [&] {
        pd::GameWindow* w = backend.mainWindow();
        if (!w) return;
        pd::DialogWindow* d = backend.dialog();
        switch (stage) {
            case About:
                if (!d) return;
                d->reject();
                stage = Board;
                return;
            case Board:
                if (d) return;
                w->ActionFor(IDM_OPEN)->trigger();
                stage = Files;
                return;
            case Files:
                if (auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    f->setDirectory(QString::fromStdString(dir.string()));
                    if (auto* name = f->findChild<QLineEdit*>("fileNameEdit")) name->setText("animals.qui");
                    QMetaObject::invokeMethod(f, "accept", Qt::DirectConnection);
                    return;
                }
                if (!d || !d->isVisible()) return;
                stage = Select;
                [[fallthrough]];
            case Select:
                dialog = TitlesOf(d);
                d->reject();
                stage = Closed;
                return;
            case Closed:
                if (d) return;
                main = TitlesOf(w);
                stage = Done;
                timer.stop();
                w->ActionFor(IDM_EXIT)->trigger();
                return;
            case Done:
                return;
        }
    });
    EXPECT_EQ(RunProgram(), 0);
    platform::SetBackend(nullptr);
    std::filesystem::remove_all(dir);

    const std::string caption = "QUILTORAs - " + QString::fromStdString(path).toUpper().toStdString();
    EXPECT_EQ(main.widget, caption);
    EXPECT_EQ(main.window, caption);
    EXPECT_EQ(main.netWmName, caption) << "what the window list and the title bar show";
    EXPECT_EQ(main.wmName, caption);
    EXPECT_EQ(dialog.widget, "Select Picture");
    EXPECT_EQ(dialog.netWmName, "Select Picture");
    EXPECT_EQ(dialog.wmName, "Select Picture");
}

}  // namespace
