// Running the whole game headless in a test.
//
//   quiltora_test::HeadlessGame game;          // headless back end installed, own temp folder
//   game.DismissAbout();                       // the About box opens at start-up: press OK
//   game.Script().MenuCommand(IDM_EXPERT);     // then whatever the test plays ...
//   game.Script().Do([&] { /* look at the state mid-run */ });
//   game.Script().MenuCommand(IDM_EXIT);       // ... and File, Exit
//   int rc = game.Run({"/a"});                 // RunGame: the arguments joined by spaces
//
// Run returns when the program ends (Exit) or the script is used up (an open dialog is
// cancelled, then the message loop ends). A HeadlessGame starts from the state of a fresh
// process (StartAsAFreshProcess), so cases may run one after another in one process, as
// `build/NAME_test` runs them, or each in its own, as ctest does; run the game once per case.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "QUILTORA.h"
#include "platform/headless/headless_backend.h"
#include "platform/surface.h"

namespace quiltora_test {

// One call of a window or dialog procedure, as the message trace saw it.
struct TracedMessage {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Every game global back to its start value, the additions' own state (undo, hints, the
// resume, the attempt, the progress read), and the platform's tables: what a process has
// before the game first runs.
void StartAsAFreshProcess();

// Points $HOME and $XDG_STATE_HOME into `folder`, with a state that starts the game with an
// empty board (a last close with no picture in play). Every test that runs the game does
// this, so none reads or writes the real home.
void UseStateFolderIn(const std::string& folder);
// The same in a temporary folder of this process, removed when the process ends.
void UseFreshStateFolder();

class HeadlessGame {
public:
    // Installs a headless back end and moves into a fresh folder of its own (removed
    // again at the end), so that files the game writes or looks for stay apart.
    HeadlessGame();
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // The script of input and answers, and the record of what was shown.
    platform::headless::HeadlessBackend& Script() { return backend_; }
    const platform::headless::HeadlessBackend& Record() const { return backend_; }

    // Presses OK in the About box that start-up opens.
    void DismissAbout();

    // Runs the program (RunGame with "quiltoras" and these arguments); WINMAIN's result.
    int Run(const std::vector<std::string>& args = {});

    // Every window and dialog procedure call from now on is kept (see Trace()).
    void StartTrace();
    const std::vector<TracedMessage>& Trace() const { return trace_; }
    // Index in the trace of the first call matching msg (and hwnd / wParam when not 0 /
    // -1), or -1 when there is none.
    int FindInTrace(UINT msg, HWND hwnd = 0, long wParam = -1) const;

    // The main window (0 once it is gone) and its pixels.
    HWND Main() const;
    const platform::Surface* Screen() const;
    COLORREF Pixel(int x, int y) const;  // 0xFFFFFFFF outside, or with no window

    // State of a menu item of the main window's menu: checked / greyed.
    bool Checked(UINT id) const;
    bool Grayed(UINT id) const;
    bool HasMenuItem(UINT id) const;

    // The test's own folder (the current folder while the game runs) and a file in it.
    const std::string& Folder() const { return folder_; }
    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
    std::string WriteFile(const std::string& name, const std::string& bytes) const;

    // The player's state folder ($XDG_STATE_HOME/quiltoras, and $HOME, inside Folder()).
    // It starts as after a run that closed with no picture in play, so the game starts with
    // an empty board; FirstStart() removes it, as on a machine that never ran the game.
    std::string StateFolder() const { return folder_ + "/state/quiltoras"; }
    void FirstStart() const;

private:
    platform::headless::HeadlessBackend backend_;
    std::vector<TracedMessage> trace_;
    std::string folder_;
    std::string previousFolder_;
};

}  // namespace quiltora_test
