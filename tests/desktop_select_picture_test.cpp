// Select Picture in the real program on Qt's offscreen platform: a number typed into the
// number box with real key events, then Enter, chooses that picture; a number out of range
// is refused and the box shows the picture shown again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>

#include "QUILTORA.h"
#include "platform/backend.h"
#include "platform/desktop/dialog_window.h"
#include "platform/desktop/game_window.h"
#include "platform/desktop/qt_backend.h"
#include "tests/support/case_name.h"
#include "tests/support/desktop_app.h"
#include "tests/support/picture_files.h"

namespace pd = platform::desktop;
using quiltora_test::App;
using quiltora_test::Poll;
using quiltora_test::RunProgram;

namespace {

// Drives the real program through the picture dialog for one typed text per case and checks the
// outcome. Events go straight to a widget with sendEvent, so the box has handled each one when the
// helper returns. A polling callback runs while RunProgram holds the event loop, and a stage
// variable carries it from the start-up dialog through opening a temporary picture file, typing
// and Enter to exit. The callback only records what it sees in locals of the test body, and the
// checks on those follow once the program has ended. The backend must outlive the run and is
// detached before it goes out of scope.
void Key(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

struct TypedCase {
    const char* name;
    const char* typed;
    bool chosen;      // Enter closes the dialog with that picture
    // The typed number counts from one and the index from zero, so "3" is expected to give 2; a
    // refused text leaves 0.
    int16_t index;    // nSelectIndex afterwards
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class NumberBoxTyping : public ::testing::TestWithParam<TypedCase> {};

TEST_P(NumberBoxTyping, EnterInTheNumberBoxChoosesThatPicture) {
    const TypedCase c = GetParam();
    App();
    const auto dir = std::filesystem::temp_directory_path() / ("quiltora_selpic_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "three.qui").string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the program opens it.
    std::ofstream(path, std::ios::binary) << picture_test::PictureFile(3);

    pd::QtBackend backend;
    platform::SetBackend(&backend);
    enum Stage { About, Board, Files, Typing, Entered, Done } stage = About;
    std::string shownBefore, shownAfterTyping, shownAfterEnter;
    std::string layerText;
    // These start at values the checks below reject, so a run that never got as far as reading the
    // box cannot pass.
    bool readOnly = true, closedByEnter = false;
    int16_t indexAtEnter = -1;
    QTimer timer;
    Poll(timer, 1500, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        return "stuck at stage " + std::to_string(int(stage)) + ", in front: " +
               (modal ? modal->metaObject()->className() + std::string(" ") + modal->windowTitle().toStdString() : "none");
    }, [&] {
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
                // While the file dialog is in front this branch returns without changing the
                // stage, so the next tick tries again. Typing begins only when that dialog is gone
                // and the game's own one is visible.
                if (auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    // The folder, then the file's name typed into its box.
                    const std::filesystem::path p(path);
                    f->setDirectory(QString::fromStdString(p.parent_path().string()));
                    if (auto* name = f->findChild<QLineEdit*>("fileNameEdit"))
                        name->setText(QString::fromStdString(p.filename().string()));
                    // QFileDialog::accept is protected, so it is called by name through the
                    // meta-object; the direct connection runs it before this call returns.
                    QMetaObject::invokeMethod(f, "accept", Qt::DirectConnection);
                    return;
                }
                if (!d || !d->isVisible()) return;
                stage = Typing;
                [[fallthrough]];
            case Typing: {
                auto* box = d->findChild<QLineEdit*>();
                ASSERT_NE(box, nullptr);
                shownBefore = box->text().toStdString();
                readOnly = box->isReadOnly();
                box->setFocus();
                box->end(false);
                for (int i = 0; i < box->text().size(); ++i) Key(box, Qt::Key_Backspace);
                // The key code and the text are both needed, as a line edit inserts the event's
                // text: '3' gives Key_3 with "3". An empty case sends nothing and leaves the box
                // cleared.
                for (const char* p = c.typed; *p; ++p) Key(box, Qt::Key_0 + (*p - '0'), QString(QChar(*p)));
                shownAfterTyping = box->text().toStdString();
                char text[16] = {};
                // Reads the same box through the dialog functions the game uses, to show that both
                // sides hold the same text before Enter is sent.
                GetDlgItemText(d->hdlg(), 104, text, sizeof text);
                layerText = text;
                Key(box, Qt::Key_Return);
                stage = Entered;
                return;
            }
            case Entered:
                indexAtEnter = nSelectIndex;
                if (d) {
                    auto* box = d->findChild<QLineEdit*>();
                    // An unchanged box means waiting for another tick. This works because no
                    // refused case types "1", the text the box returns to: "9" and "" both differ
                    // from it.
                    if (box->text().toStdString() == shownAfterTyping) return;  // the game has not answered yet
                    shownAfterEnter = box->text().toStdString();
                    d->reject();
                } else {
                    closedByEnter = true;
                }
                stage = Done;
                return;
            case Done:
                // The exit command waits until the dialog is gone, whether Enter or the reject
                // above closed it.
                if (d) return;
                timer.stop();
                w->ActionFor(IDM_EXIT)->trigger();
                return;
        }
    });
    EXPECT_EQ(RunProgram(), 0);
    platform::SetBackend(nullptr);
    std::filesystem::remove_all(dir);

    EXPECT_FALSE(readOnly) << "the player can type in the number box";
    EXPECT_EQ(shownBefore, "1");
    EXPECT_EQ(shownAfterTyping, c.typed);
    EXPECT_EQ(layerText, c.typed) << "the dialog reads what was typed";
    EXPECT_EQ(closedByEnter, c.chosen);
    EXPECT_EQ(indexAtEnter, c.index);
    if (c.chosen) {
        EXPECT_EQ(nPicOnBoard, 1);
    } else {
        EXPECT_EQ(shownAfterEnter, "1") << "a refused number gives way to the picture shown";
    }
}

INSTANTIATE_TEST_SUITE_P(
    SelectPicture, NumberBoxTyping,
    ::testing::Values(TypedCase{"InRangeChoosesIt", "3", true, 2}, TypedCase{"NothingIsRefused", "", false, 0},
                      TypedCase{"OutOfRangeIsRefused", "9", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
