// Browse Figures in the real program on Qt's offscreen platform: a list of icons with one
// item for every figure and the layer's texts, the silhouettes drawn at the screen's pixel
// density, the grid taking the keys from the start, and the arrows with Enter, or a click,
// playing the figure chosen (a press moved off its item chooses nothing).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "pictures/figure_names.h"
#include "pictures/progress_store.h"
#include "platform/backend.h"
#include "platform/desktop/dialog_window.h"
#include "platform/desktop/game_window.h"
#include "platform/desktop/qt_backend.h"
#include "platform/dialogs.h"
#include "platform/figure_grid.h"
#include "platform/window_table.h"
#include "tests/support/bundled_figures.h"
#include "tests/support/case_name.h"
#include "tests/support/desktop_app.h"
#include "tests/support/picture_files.h"

namespace pd = platform::desktop;
using quiltora_test::App;
using quiltora_test::Poll;
using quiltora_test::RunProgram;
using quiltora_test::SendMouse;

namespace {

// Both events are handed straight to w through sendEvent, so they are handled before Key returns
// and ignore which widget has the focus. The test therefore checks the focus separately.
void Key(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Every game dialog comes through the same backend.dialog(), so the template name is what tells
// this box from About or Select Picture. A null d or a window without a record gives false.
bool IsBrowse(pd::DialogWindow* d) {
    const platform::Window* w = d ? platform::FindWindowRecord(d->hdlg()) : nullptr;
    return w && w->templateName == "BROWSEPIC";
}

struct ChoiceCase {
    const char* name;
    std::vector<int> keys;  // sent to the grid, then Enter; none: a click on item nClick
    // Read only when keys is empty.
    int nClick;
    // Zero-based: compared with the view's current row while the box is open, and with
    // nSelectIndex after the program has ended.
    int nChosen;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class DesktopBrowse : public ::testing::TestWithParam<ChoiceCase> {};

// RunProgram holds the test body until the game exits, so the steps are taken by a timer callback
// inside the program's own event loop. Each tick looks at the current stage, returns if the
// program is not there yet, or takes one step and moves the stage on. What it sees goes into
// locals captured by reference, which are checked after the loop has ended.
TEST_P(DesktopBrowse, ShowsEveryFigureAndPlaysTheOneChosen) {
    const ChoiceCase c = GetParam();
    App();
    std::vector<quiltora_test::BundledFigure> figs = quiltora_test::LoadBundledFile("ANIMALS");
    // Six figures are copied below by index, so a shorter library has to stop the test here.
    ASSERT_GE(figs.size(), 6u);
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("quiltora_browse_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "six.qui").string();
    {
        std::string bytes = picture_test::Header();
        for (int n = 0; n < 6; n++) bytes += picture_test::PictureRecord(figs[n].pt);
        // The temporary stream is closed at the end of this statement, so the whole file is on
        // disk before the program opens it.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    pd::QtBackend backend;
    platform::SetBackend(&backend);
    enum Stage { About, Board, Files, Chosen, Browse, Moving, Playing, Done } stage = About;
    // No row is ever -1, so a reading that was never taken cannot pass for a real one.
    int nRows = -1, nSelectedAtOpen = -1, nShownAfterKeys = -1, nShownAfterDragOff = -1;
    bool bTextsMatch = false, bGridHasFocus = false, bCrisp = false;
    std::string firstText;
    // Kept outside the callback because the view found in the Browse stage is used again by later
    // ticks in Moving.
    QListView* view = nullptr;
    QTimer timer;
    Poll(timer, 1500, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The stage is printed as its position in the enum, counted from 0: "stuck at stage 5"
        // means Moving, so the expected row never became current.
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
                // The menu command waits until the About box is really gone, not just rejected.
                if (d) return;
                w->ActionFor(IDM_OPEN)->trigger();
                stage = Files;
                return;
            case Files:
                // As long as a file dialog is in front, each tick fills it in and accepts it
                // again; the stage moves on only when the game's next dialog is visible.
                if (auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    const std::filesystem::path p(path);
                    // The folder is set before the name, because the bare file name is resolved
                    // against the dialog's current folder.
                    f->setDirectory(QString::fromStdString(p.parent_path().string()));
                    if (auto* name = f->findChild<QLineEdit*>("fileNameEdit"))
                        name->setText(QString::fromStdString(p.filename().string()));
                    // accept() is a protected slot of QFileDialog, so it is called by name; the
                    // direct connection runs it at once.
                    QMetaObject::invokeMethod(f, "accept", Qt::DirectConnection);
                    return;
                }
                if (!d || !d->isVisible()) return;
                d->reject();  // Select Picture: nothing chosen
                stage = Chosen;
                return;
            case Chosen:
                if (d) return;
                w->ActionFor(IDM_BROWSE_FIGURES)->trigger();
                stage = Browse;
                return;
            case Browse: {
                if (!IsBrowse(d) || !d->isVisible()) return;
                view = d->findChild<QListView*>();
                // A failing ASSERT in here leaves only this callback, not the test; the stage
                // stays at Browse and the next tick tries again.
                ASSERT_NE(view, nullptr);
                HWND hgrid = GetDlgItem(d->hdlg(), 110);
                // The same grid is read from two sides: the platform layer's GridModel and the Qt
                // model behind the view, which must agree.
                const platform::GridModel* g = platform::GridOf(hgrid);
                ASSERT_NE(g, nullptr);
                nRows = view->model()->rowCount();
                nSelectedAtOpen = view->currentIndex().row();
                bGridHasFocus = d->focusWidget() == view;
                // Equal counts are required first, as this keeps items[i] in range in the loop,
                // which stops at the first text that differs.
                bTextsMatch = nRows == int(g->items.size());
                for (int i = 0; bTextsMatch && i < nRows; i++)
                    bTextsMatch = view->model()->index(i, 0).data().toString().toStdString() == g->items[i].text;
                firstText = view->model()->index(0, 0).data().toString().toStdString();
                // The silhouette: drawn for the screen's pixels, dark inside and clear round it.
                const QIcon icon = view->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
                const qreal dpr = view->devicePixelRatioF();
                // The image is measured in device pixels: an icon size of 64 at a ratio of 2 has
                // to give at least 128 across. A pixmap made for ratio 1 would stay at 64 and
                // fail.
                const QImage img = icon.pixmap(view->iconSize(), dpr).toImage();
                int nDark = 0, nClear = 0;
                for (int y = 0; y < img.height(); y++)
                    for (int x = 0; x < img.width(); x++) {
                        const QColor px = img.pixelColor(x, y);
                        if (px.alpha() == 0) nClear++;
                        // Half-transparent edge pixels count as neither dark nor clear. Asking for
                        // over 100 of each rules out both an empty picture and a filled square.
                        if (px.alpha() == 255 && px.lightness() < 100) nDark++;
                    }
                bCrisp = img.width() >= int(view->iconSize().width() * dpr) && nDark > 100 && nClear > 100;
                if (c.keys.empty()) {
                    // A press moved off its item before the release chooses nothing and
                    // leaves the selection where the game keeps it.
                    const QRect off1 = view->visualRect(view->model()->index(1, 0));
                    // Rows 1 and 2 both differ from row 0, the one selected at the start, so a
                    // selection wrongly made at the press or at the release would show.
                    const QRect off2 = view->visualRect(view->model()->index(2, 0));
                    SendMouse(view->viewport(), QEvent::MouseButtonPress, off1.center(), Qt::LeftButton, Qt::LeftButton);
                    // A move event has no button of its own; the held left button appears only in
                    // the button state.
                    SendMouse(view->viewport(), QEvent::MouseMove, off2.center(), Qt::NoButton, Qt::LeftButton);
                    SendMouse(view->viewport(), QEvent::MouseButtonRelease, off2.center(), Qt::LeftButton, Qt::NoButton);
                    // Read before the real click below, which changes the selection.
                    nShownAfterDragOff = view->currentIndex().row();
                    const QRect r = view->visualRect(view->model()->index(c.nClick, 0));
                    SendMouse(view->viewport(), QEvent::MouseButtonPress, r.center(), Qt::LeftButton, Qt::LeftButton);
                    SendMouse(view->viewport(), QEvent::MouseButtonRelease, r.center(), Qt::LeftButton, Qt::NoButton);
                    stage = Playing;
                    return;
                }
                for (int key : c.keys) Key(view, key);
                stage = Moving;
                return;
            }
            case Moving:
                // The keys went to the game; the selection it keeps comes back to the view.
                if (!d || view->currentIndex().row() != c.nChosen) return;
                nShownAfterKeys = view->currentIndex().row();
                // Enter is sent only once the view shows the expected row, so it cannot play a
                // figure the keys were still passing.
                Key(view, Qt::Key_Return);
                stage = Playing;
                return;
            case Playing:
                // The box closing is the sign that the choice was taken.
                if (d) return;
                stage = Done;
                // Stopped before the exit command, so that no further tick runs while the program
                // shuts down.
                timer.stop();
                w->ActionFor(IDM_EXIT)->trigger();
                return;
            case Done:
                return;
        }
    });
    EXPECT_EQ(RunProgram(), 0);
    // The backend is a local object, so the layer must let go of its address before the test
    // returns.
    platform::SetBackend(nullptr);
    std::filesystem::remove_all(dir);

    EXPECT_EQ(nRows, 6) << "an item for every figure";
    EXPECT_TRUE(bTextsMatch) << "the items show the layer's texts";
    // Copied from the bundled library, the figure keeps the library's name.
    std::map<uint64_t, std::string> library;
    int nBad = 0;
    {
        std::ifstream f(std::string(QUILTORA_SOURCE_DATA_DIR) + "/pictures/ANIMALS.names", std::ios::binary);
        ASSERT_TRUE(ParseFigureNames(std::string(std::istreambuf_iterator<char>(f), {}), &library, &nBad));
    }
    // Names are looked up by a key computed from the figure's own points, which is why a copy in
    // another file still finds its name. A missing key would yield an empty string, caught by the
    // next line.
    const std::string firstName = library[ProgressKey(figs[0].pt)];
    ASSERT_FALSE(firstName.empty());
    // rfind from position 0 can match only at the start, so this is a prefix test: "1. ", the name
    // and a line break. The text after that is left open.
    EXPECT_EQ(firstText.rfind("1. " + firstName + "\n", 0), 0u) << firstText;
    EXPECT_EQ(nSelectedAtOpen, 0);
    EXPECT_TRUE(bGridHasFocus) << "the grid takes the keys from the start";
    EXPECT_TRUE(bCrisp) << "the silhouette is drawn at the screen's pixel density";
    if (!c.keys.empty()) EXPECT_EQ(nShownAfterKeys, c.nChosen);
    if (c.keys.empty()) EXPECT_EQ(nShownAfterDragOff, 0) << "a press moved off its item selects nothing";
    // These are the game's own globals, still holding their last values after the program has
    // returned.
    EXPECT_EQ(nSelectIndex, c.nChosen);
    EXPECT_EQ(nPicOnBoard, 1);
}

// The selection starts at 0. Right twice gives 2 and Down must then reach 5, the last of six; End
// gives 5 and Left 4. The click case names row 3, the fourth item.
INSTANTIATE_TEST_SUITE_P(
    Ways, DesktopBrowse,
    ::testing::Values(ChoiceCase{"ArrowsThenEnter", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}, 0, 5},
                      ChoiceCase{"EndThenLeftThenEnter", {Qt::Key_End, Qt::Key_Left}, 0, 4},
                      ChoiceCase{"AClickOnTheFourth", {}, 3, 3}),
    quiltora_test::ByName());

}  // namespace
