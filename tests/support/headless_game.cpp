/*
 * Puts a test into the surroundings of a fresh process, runs the whole game there without a
 * display, and lets the test read back what happened. The constructor resets the game's state,
 * installs the scripted back end, and makes and enters a temporary folder that also holds the
 * player's home and state folders. Run then plays the script the test has filled in, with every
 * traced call appended to one list that the query methods search. The destructor undoes this in
 * turn: observer off, old folder re-entered, temporary folder deleted. UseFreshStateFolder gives
 * only the state folder, for tests that do without a HeadlessGame.
 */
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "game/figure_memory.h"
#include "game/hint_outline.h"
#include "game/keyboard_play.h"
#include "game/nearest_solution.h"
#include "game/picture_nav.h"
#include "game/solved_reaction.h"
#include "game/undo_history.h"
#include "pictures/figure_names.h"
#include "pictures/progress_store.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/reset.h"
#include "platform/window_table.h"
#include "platform/gdi/gdi.h"
#include "shell/board_bitmaps.h"
#include "shell/run_game.h"

namespace quiltora_test {

void StartAsAFreshProcess() {
    platform::ResetPlatformTables();
    platform::gdi::ResetGdiObjects();
    platform::gdi::ReloadDefaultFont();
    ResetGameState();
    ResetBoardBitmapNotes();
    ResetUndoHistory();
    ResetHintOutline();
    ResetPictureNav();
    ResetKeyboardPlay();
    ResetNearestSolution();
    ResetSolvedReaction();
    ResetFigureMemory();
    ProgressReset();
    FigureNamesReset();
}

HeadlessGame::HeadlessGame() {
    StartAsAFreshProcess();
    backend_.Install();
    char buf[4096];
    // If the current folder cannot be read, previousFolder_ stays empty and the destructor skips
    // going back.
    if (getcwd(buf, sizeof buf)) previousFolder_ = buf;
    std::string pattern = (std::filesystem::temp_directory_path() / "quiltora-test-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp writes the chosen name over the six X's in place, so it needs a writable buffer with
    // its own terminating null.
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder");
    folder_ = name.data();
    if (chdir(folder_.c_str()) != 0) throw std::runtime_error("cannot enter " + folder_);
    UseStateFolderIn(folder_);
}

void UseStateFolderIn(const std::string& folder) {
    setenv("HOME", (folder + "/home").c_str(), 1);
    setenv("XDG_STATE_HOME", (folder + "/state").c_str(), 1);
    std::filesystem::create_directories(folder + "/home");
    std::filesystem::create_directories(folder + "/state/quiltoras");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the game can read it. Each call writes it anew.
    std::ofstream(folder + "/state/quiltoras/resume") << "quiltoras resume 1\nnone\n";
}

void UseFreshStateFolder() {
    // One folder per test case (a forked child keeps its parent's), the last one removed
    // when the next case asks or the process ends.
    struct Folder {
        std::string path;
        std::string testCase;
        // A forked child inherits the static folder and may run its destructor on exit; comparing
        // process ids keeps it from deleting the folder its parent still uses.
        pid_t owner = getpid();
        void Remove() {
            std::error_code ec;
            if (!path.empty() && getpid() == owner) std::filesystem::remove_all(path, ec);
        }
        ~Folder() { Remove(); }
    };
    static Folder folder;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string testCase = info ? std::string(info->test_suite_name()) + "." + info->name() : "";
    // Outside a test case the name is empty and equals the initial one, so the check for an empty
    // path is what makes the first folder then.
    if (folder.path.empty() || testCase != folder.testCase) {
        folder.Remove();
        folder.testCase = testCase;
        std::string pattern = (std::filesystem::temp_directory_path() / "quiltora-state-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder");
        folder.path = name.data();
        // Set again because a forked child that moves on to another case makes a folder of its
        // own, and must be the one to remove it.
        folder.owner = getpid();
    }
    UseStateFolderIn(folder.path);
}

void HeadlessGame::FirstStart() const {
    std::error_code ec;
    std::filesystem::remove_all(folder_ + "/state", ec);
}

HeadlessGame::~HeadlessGame() {
    // The observer holds a pointer to this object, so it has to go before trace_ is destroyed.
    platform::SetMessageObserver(nullptr);
    if (!previousFolder_.empty() && chdir(previousFolder_.c_str()) != 0) {
        // Nowhere better to go; the folder is removed all the same.
    }
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void HeadlessGame::DismissAbout() { backend_.PressInDialog("ABOUTDLG", IDOK); }

int HeadlessGame::Run(const std::vector<std::string>& args) {
    std::vector<std::string> all{"quiltoras"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, which must not grow or change after this loop.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    return RunGame(int(all.size()), argv.data());
}

void HeadlessGame::StartTrace() {
    platform::SetMessageObserver(
        [this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { trace_.push_back({hwnd, msg, wParam, lParam}); });
}

int HeadlessGame::FindInTrace(UINT msg, HWND hwnd, long wParam) const {
    // Searches from the oldest call, so the first match wins. As 0 stands for every window, calls
    // with a zero handle cannot be singled out.
    for (size_t i = 0; i < trace_.size(); ++i) {
        const auto& t = trace_[i];
        if (t.msg == msg && (hwnd == 0 || t.hwnd == hwnd) && (wParam < 0 || t.wParam == WPARAM(wParam))) return int(i);
    }
    return -1;
}

HWND HeadlessGame::Main() const { return platform::MainWindow(); }

const platform::Surface* HeadlessGame::Screen() const { return platform::GetWindowSurface(Main()); }

COLORREF HeadlessGame::Pixel(int x, int y) const {
    const platform::Surface* s = Screen();
    // White is 0x00FFFFFF as a COLORREF, so a test can tell this value from a real white pixel.
    if (!s || x < 0 || y < 0 || x >= s->width || y >= s->height) return 0xFFFFFFFFu;
    return s->At(x, y);
}

bool HeadlessGame::Checked(UINT id) const {
    const platform::MenuItem* item = platform::FindMenuItem(GetMenu(Main()), id);
    // A missing item reads as unchecked, just like one without a mark; HasMenuItem tells the two
    // apart.
    return item && item->checked;
}

bool HeadlessGame::Grayed(UINT id) const {
    const platform::MenuItem* item = platform::FindMenuItem(GetMenu(Main()), id);
    return item && item->grayed;
}

bool HeadlessGame::HasMenuItem(UINT id) const { return platform::FindMenuItem(GetMenu(Main()), id) != nullptr; }

std::string HeadlessGame::WriteFile(const std::string& name, const std::string& bytes) const {
    std::string path = PathOf(name);
    // Binary mode keeps the bytes as given, and a file of the same name is replaced. The stream
    // closes on return, so the caller can use the path at once.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

}  // namespace quiltora_test
