/*
 * Decides which pointer moves are sent on: Press starts a hold that Move ends, and each message
 * sent leaves its board pixel for the next move to be compared with.
 */
#include "platform/pointer_filter.h"

#include <cstdlib>

namespace platform {

void PointerFilter::Press(PointerPos window, PointerPos board, bool otherButtonsDown, int64_t nowMs) {
    if (!otherButtonsDown) {
        pressAt_ = window;
        pressTimeMs_ = nowMs;
        holding_ = true;
    }
    sentAny_ = true;
    lastSent_ = board;
}

void PointerFilter::Release(PointerPos board) {
    sentAny_ = true;
    lastSent_ = board;
}

bool PointerFilter::Move(PointerPos window, PointerPos board, bool buttonsDown, int64_t nowMs) {
    if (!buttonsDown) holding_ = false;
    if (holding_) {
        int travel = std::abs(window.x - pressAt_.x) + std::abs(window.y - pressAt_.y);
        bool heldLong = dragTimeMs_ > 0 && nowMs - pressTimeMs_ >= dragTimeMs_;
        // With a distance of 4, moving 2 across and 1 down is held back; 2 and 2 passes.
        if (travel < dragDistance_ && !heldLong) return false;
        holding_ = false;
    }
    if (sentAny_ && board == lastSent_) return false;
    sentAny_ = true;
    lastSent_ = board;
    return true;
}

}  // namespace platform
