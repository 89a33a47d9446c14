// The real program's dialogs on the desktop back end (offscreen platform): a box opened and
// closed again leaves nothing behind, so that hours of play do not pile up windows and
// memory. Counts the live top-level widgets and every object under them and the
// application, after the same step of every round.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <string>

#include "QUILTORA_IDS.h"
#include "platform/backend.h"
#include "platform/desktop/dialog_window.h"
#include "platform/desktop/game_window.h"
#include "platform/desktop/qt_backend.h"
#include "tests/support/case_name.h"
#include "tests/support/desktop_app.h"
#include "tests/support/test_folder.h"

namespace pd = platform::desktop;
using quiltora_test::App;
using quiltora_test::Poll;

namespace {

size_t CountObjects(const QObject* o) {
    size_t n = 1;
    for (const QObject* child : o->children()) n += CountObjects(child);
    return n;
}

struct Census {
    size_t topLevels = 0;
    size_t objects = 0;
};

Census TakeCensus() {
    Census c;
    const QWidgetList tops = QApplication::topLevelWidgets();
    c.topLevels = size_t(tops.size());
    for (const QWidget* w : tops)
        if (!w->parent()) c.objects += CountObjects(w);
    c.objects += CountObjects(qApp);
    return c;
}

struct BoxCase {
    const char* name;
    std::vector<UINT> commands;  // opened and cancelled in turn, each round
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class DialogRounds : public ::testing::TestWithParam<BoxCase> {};

// A picture file is opened first (File > Open), for Select Picture to have pictures; then
// rounds of opening each box and cancelling it (Esc). The census after the second round
// and after the last must agree.
TEST_P(DialogRounds, LeaveNoWindowsOrObjectsBehind) {
    const BoxCase& c = GetParam();
    constexpr int kRounds = 12;
    const std::filesystem::path dir = folder_test::FreshTestFolder("quiltora_dialogs_");
    const std::filesystem::path pictures = dir / "SHAPES.QUI";
    std::filesystem::copy_file(std::string(QUILTORA_SOURCE_DATA_DIR) + "/pictures/SHAPES.QUI", pictures);
    App();
    pd::QtBackend backend;
    platform::SetBackend(&backend);
    enum Stage { About, OpenFile, ChooseFile, Open, Opened, Closing, Exit } stage = About;
    int round = 0;
    size_t box = 0;
    Census warm, last;
    QTimer timer;
    Poll(timer, 6000, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        return "stuck at round " + std::to_string(round) + " stage " + std::to_string(int(stage)) + ", modal " +
               (modal ? modal->metaObject()->className() : "none");
    },
         [&] {
             pd::GameWindow* w = backend.mainWindow();
             if (!w) return;
             if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                 std::fprintf(stderr, "unexpected message: %s\n", box->text().toUtf8().constData());
                 std::_Exit(1);
             }
             switch (stage) {
                 case About:  // the About box the game opens at the start
                     if (!backend.dialog() || !backend.dialog()->isVisible()) return;
                     backend.dialog()->reject();
                     stage = OpenFile;
                     return;
                 case OpenFile:
                     if (backend.dialog()) return;
                     w->ActionFor(IDM_OPEN)->trigger();
                     stage = ChooseFile;
                     return;
                 case ChooseFile:  // the file dialog runs its own loop, this timer within it
                     // (Asked again at every tick until it has taken the file.)
                     if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                         // Typed as a player would: the folder, then the file's name.
                         const QString name = QString::fromStdString(pictures.filename().string());
                         files->setDirectory(QString::fromStdString(dir.string()));
                         files->selectFile(name);
                         if (auto* edit = files->findChild<QLineEdit*>("fileNameEdit")) edit->setText(name);
                         QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
                     } else if (backend.dialog()) {
                         stage = Opened;  // the game opened Select Picture on the new file
                     }
                     return;
                 case Open:
                     w->ActionFor(c.commands[box])->trigger();
                     stage = Opened;
                     return;
                 case Opened:
                     if (!backend.dialog() || !backend.dialog()->isVisible()) return;
                     backend.dialog()->reject();
                     stage = Closing;
                     return;
                 case Closing:
                     if (backend.dialog()) return;
                     if (round > 0 && ++box < c.commands.size()) {
                         stage = Open;
                         return;
                     }
                     box = 0;
                     if (round == 2) warm = TakeCensus();
                     if (round == kRounds) {
                         last = TakeCensus();
                         stage = Exit;
                         timer.stop();
                         w->ActionFor(IDM_EXIT)->trigger();
                         return;
                     }
                     ++round;
                     stage = Open;
                     return;
                 case Exit: return;
             }
         });
    int result = quiltora_test::RunProgram();
    platform::SetBackend(nullptr);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(stage, Exit);
    EXPECT_EQ(last.topLevels, warm.topLevels) << "top-level widgets grew over " << kRounds - 2 << " rounds";
    EXPECT_EQ(last.objects, warm.objects) << "objects grew over " << kRounds - 2 << " rounds";
}

INSTANTIATE_TEST_SUITE_P(Boxes, DialogRounds,
                         ::testing::Values(BoxCase{"SelectPicture", {IDM_SELECT}}, BoxCase{"About", {IDM_ABOUT}},
                                           BoxCase{"SelectPictureThenAbout", {IDM_SELECT, IDM_ABOUT}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
