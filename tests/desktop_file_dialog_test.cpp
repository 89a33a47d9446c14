// The desktop back end's file dialogs on Qt's offscreen platform: the filter lines made from
// the game's filter strings, and the dialog's size, columns, folder and Cancel.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <string>

#include "platform/backend.h"
#include "platform/desktop/file_filters.h"
#include "platform/desktop/qt_backend.h"
#include "platform/win31.h"
#include "tests/support/case_name.h"
#include "tests/support/desktop_app.h"

namespace pd = platform::desktop;
using quiltora_test::App;
using quiltora_test::Poll;

namespace {

// ---- File dialog filters ------------------------------------------------------------------

struct FilterCase {
    const char* description;
    // One or more patterns, separated by semicolons as in a Windows filter string.
    const char* pattern;
    const char* line;
};

class Filters : public ::testing::TestWithParam<FilterCase> {};

// Both spellings are needed because Qt's name filters may be matched against file names on a
// case-sensitive file system.
TEST_P(Filters, MatchTheExtensionInEitherCase) {
    EXPECT_EQ(pd::QtFilterLine(GetParam().description, GetParam().pattern), GetParam().line);
}

// The cases fix three rules: a pattern already in the description's brackets is replaced, not
// repeated; "*.*" becomes "*", so names without a dot match too; and each of several patterns
// gives its upper-case form, then its lower-case one.
INSTANTIATE_TEST_SUITE_P(Lines, Filters,
                         ::testing::Values(FilterCase{"Picture Files (*.QUI)", "*.QUI", "Picture Files (*.QUI *.qui)"},
                                           FilterCase{"All Files (*.*)", "*.*", "All Files (*)"},
                                           FilterCase{"Pictures", "*.qui;*.bak", "Pictures (*.QUI *.qui *.BAK *.bak)"}),
                         [](const auto& info) { return quiltora_test::TestName(info.param.description); });

// ---- File dialogs -----------------------------------------------------------------------


// Runs the back end's file dialog and, once it shows, reads it and cancels it.
struct ShownFileDialog {
    // The starting values are the failing ones: if the dialog never shows, shown stays false and
    // returned stays true.
    bool shown = false;
    QSize size;
    QSize freeSize;
    QString title;
    QStringList filters;
    QString selectedFilter;
    QString directory;
    bool nameStretches = false;
    bool othersWhole = false;
    bool returned = true;
    // A marker that cancelling must leave as it is.
    std::string chosen = "unchanged";
};

// FileDialog does not return until the dialog closes, so the timer is started first and its
// callback runs inside the dialog's own event loop. The back end is called directly and is never
// installed with SetBackend.
ShownFileDialog RunAndCancel(const platform::FileDialogRequest& request) {
    App();
    ShownFileDialog out;
    pd::QtBackend backend;
    QTimer timer;
    Poll(timer, 1000, [] { return std::string("the file dialog never showed"); }, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        // One reading is enough; stopping here keeps a later tick from running on a dialog already
        // rejected.
        timer.stop();
        out.shown = true;
        out.size = d->size();
        out.freeSize = d->screen()->availableGeometry().size();
        out.title = d->windowTitle();
        out.filters = d->nameFilters();
        out.selectedFilter = d->selectedNameFilter();
        out.directory = d->directory().absolutePath();
        // The tree view is the dialog's detailed list. If it is not found, both column flags stay
        // false and the test fails.
        if (auto* list = d->findChild<QTreeView*>()) {
            QHeaderView* h = list->header();
            // Section 0 is the file name, which takes the spare width; the remaining columns must
            // fit their contents.
            out.nameStretches = h->sectionResizeMode(0) == QHeaderView::Stretch;
            out.othersWhole = true;
            for (int i = 1; i < h->count(); ++i)
                out.othersWhole = out.othersWhole && h->sectionResizeMode(i) == QHeaderView::ResizeToContents;
        }
        // Ends the dialog's loop, which lets the FileDialog call below return.
        d->reject();
    });
    out.returned = backend.FileDialog(0, request, &out.chosen);
    return out;
}

class FileDialogShown : public ::testing::TestWithParam<bool> {};

// The parameter is true for saving and false for opening; it picks the flags and the expected
// title, while the other expectations are shared.
TEST_P(FileDialogShown, IsWideWithWholeColumnsAndCancelChoosesNothing) {
    auto dir = std::filesystem::temp_directory_path() / ("quiltora_fd_" + std::to_string(getpid()));
    // The folder has to exist for the dialog to start in it.
    std::filesystem::create_directories(dir);
    platform::FileDialogRequest request;
    request.save = GetParam();
    request.flags = GetParam() ? (OFN_CREATEPROMPT | OFN_SHOWHELP) : (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_SHOWHELP);
    request.filters = {{"Picture Files (*.QUI)", "*.QUI"}, {"All Files (*.*)", "*.*"}};
    // Counted from 1, as in the Windows file dialogs, so this selects the picture filter, the
    // first of the two.
    request.filterIndex = 1;
    request.initialDir = dir.string();
    ShownFileDialog shown = RunAndCancel(request);
    // Removed before the checks, so a failing ASSERT leaves no folder behind.
    std::filesystem::remove_all(dir);

    ASSERT_TRUE(shown.shown);
    EXPECT_EQ(shown.title, GetParam() ? "Save As" : "Open");
    EXPECT_EQ(shown.filters, (QStringList{"Picture Files (*.QUI *.qui)", "All Files (*)"}));
    EXPECT_EQ(shown.selectedFilter, "Picture Files (*.QUI *.qui)");
    EXPECT_EQ(std::filesystem::path(shown.directory.toStdString()), dir);
    // Room for a whole row: at least 820 x 520, or the whole free screen when it is smaller.
    EXPECT_GE(shown.size.width(), std::min(820, shown.freeSize.width()));
    // With 480 free pixels in height the bound is 480; with 1080 it is 520.
    EXPECT_GE(shown.size.height(), std::min(520, shown.freeSize.height()));
    EXPECT_TRUE(shown.nameStretches);
    EXPECT_TRUE(shown.othersWhole);
    EXPECT_FALSE(shown.returned);
    EXPECT_EQ(shown.chosen, "unchanged");
}

INSTANTIATE_TEST_SUITE_P(OpenAndSave, FileDialogShown, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SaveAs" : "Open"; });

}  // namespace
