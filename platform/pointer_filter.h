// Which pointer moves reach the game as WM_MOUSEMOVE. The window shows the board scaled,
// so many moves of the pointer change no board pixel; and a hand that clicks moves the
// pointer a little between press and release, which the game would take for a drag (a
// move with the button down drags instead of turning the piece). The rule:
// - a move is passed on only when it changes the board pixel of the last message sent;
// - while a button is down, no move is passed on until the pointer has left the drag
//   distance around the press (measured in window pixels, the screen's own, as the desktop
//   measures its drags: the sum of the horizontal and vertical travel), or until the button
//   has been held for the drag time; from then on every move that changes the board pixel
//   is, so a piece can still be nudged by a single pixel.
// Presses and releases are always passed on. No toolkit: every back end uses it.
#pragma once

#include <cstdint>

namespace platform {

// The travel, in screen pixels, that a quick click may wobble by and still be a click: a
// press that travels further drags. A corrective drag of a few pixels must move the piece,
// whatever the scale the board is shown at.
constexpr int kClickWobblePixels = 3;
// The drag distance that goes with it: the first travel that drags.
constexpr int kDragDistancePixels = kClickWobblePixels + 1;
// The drag time where the desktop names none (a press held this long drags at its first move).
constexpr int kDefaultDragTimeMs = 500;

struct PointerPos {
    int x = 0;
    int y = 0;
    bool operator==(const PointerPos&) const = default;
};

class PointerFilter {
public:
    explicit PointerFilter(int dragDistance = kDragDistancePixels) { setDragDistance(dragDistance); }
    void setDragDistance(int distance) { dragDistance_ = distance < 0 ? 0 : distance; }
    int dragDistance() const { return dragDistance_; }
    // How long (ms) a button must be held before any move drags; 0: only the distance counts.
    void setDragTime(int ms) { dragTimeMs_ = ms < 0 ? 0 : ms; }
    int dragTime() const { return dragTimeMs_; }

    // A button went down at window position `window`, board pixel `board`, at time nowMs (a
    // steady clock in milliseconds). otherButtonsDown: another button was already held, so
    // the press does not start a gesture of its own.
    void Press(PointerPos window, PointerPos board, bool otherButtonsDown, int64_t nowMs = 0);
    // A button came up; the release is sent, and its board pixel becomes the last one sent.
    void Release(PointerPos board);
    // The pointer moved at nowMs; buttonsDown: any button is held. Returns whether to send it.
    bool Move(PointerPos window, PointerPos board, bool buttonsDown, int64_t nowMs = 0);

private:
    int dragDistance_ = kDragDistancePixels;
    int dragTimeMs_ = 0;
    PointerPos pressAt_;
    int64_t pressTimeMs_ = 0;
    bool holding_ = false;  // a button is down and the pointer has not left the distance yet
    bool sentAny_ = false;
    PointerPos lastSent_;
};

}  // namespace platform
