// Which pointer moves reach the game as WM_MOUSEMOVE. The window shows the board scaled,
// so many moves of the pointer change no board pixel; and a hand that clicks moves the
// pointer a little between press and release, which the game would take for a drag (a
// move with the button down drags instead of turning the piece). The rule:
// - a move is passed on only when it changes the board pixel of the last message sent;
// - while a button is down, no move is passed on until the pointer has left the drag
//   distance around the press (measured in window pixels, as the desktop measures its own
//   drags: the sum of the horizontal and vertical travel); from then on every move that
//   changes the board pixel is, so a piece can still be nudged by a single pixel.
// Presses and releases are always passed on. No toolkit: every back end uses it.
#pragma once

namespace platform {

struct PointerPos {
    int x = 0;
    int y = 0;
    bool operator==(const PointerPos&) const = default;
};

class PointerFilter {
public:
    explicit PointerFilter(int dragDistance = 10) { setDragDistance(dragDistance); }
    void setDragDistance(int distance) { dragDistance_ = distance < 0 ? 0 : distance; }
    int dragDistance() const { return dragDistance_; }

    // A button went down at window position `window`, board pixel `board`. otherButtonsDown:
    // another button was already held, so the press does not start a gesture of its own.
    void Press(PointerPos window, PointerPos board, bool otherButtonsDown);
    // A button came up; the release is sent, and its board pixel becomes the last one sent.
    void Release(PointerPos board);
    // The pointer moved; buttonsDown: any button is held. Returns whether to send it.
    bool Move(PointerPos window, PointerPos board, bool buttonsDown);

private:
    int dragDistance_ = 10;
    PointerPos pressAt_;
    bool holding_ = false;  // a button is down and the pointer has not left the distance yet
    bool sentAny_ = false;
    PointerPos lastSent_;
};

}  // namespace platform
