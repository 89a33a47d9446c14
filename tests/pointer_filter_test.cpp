// Which pointer moves reach the game: only those that change the board pixel, and while a
// button is held none until the pointer has left the drag distance around the press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pointer_filter.h"

namespace {

using platform::PointerFilter;
using platform::PointerPos;

// One pointer event: a press (other buttons down or not), a release, or a move (buttons
// down or not) with whether it must be sent.
struct Step {
    enum Kind { Press, Release, Move } kind;
    // The drag distance is measured on the window position, repeats are judged on the board
    // position. At 2x, window x 10 and 11 both lie on board x 5, so the second of the two moves is
    // not sent.
    PointerPos window;
    PointerPos board;
    bool flag = false;  // press: other buttons already down; move: a button is down
    bool sent = true;   // move: expected to be passed on
};

Step P(int wx, int wy, int bx, int by, bool others = false) { return {Step::Press, {wx, wy}, {bx, by}, others}; }
Step R(int wx, int wy, int bx, int by) { return {Step::Release, {wx, wy}, {bx, by}}; }
Step M(int wx, int wy, int bx, int by, bool down, bool sent) { return {Step::Move, {wx, wy}, {bx, by}, down, sent}; }

struct Script {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // In window pixels, as the sum of the horizontal and vertical travel from the press. Reaching
    // it is enough: with 10, a move to (5, 4) travels 9 and is held back, one to (5, 5) travels 10
    // and is sent.
    int distance;
    std::vector<Step> steps;
};

class Filtering : public ::testing::TestWithParam<Script> {};

TEST_P(Filtering, SendsTheMovesTheRuleAllows) {
    // One filter serves the whole script, so what a step leaves behind (the press point, the last
    // board pixel, whether the distance was left) decides the later ones.
    PointerFilter filter(GetParam().distance);
    int index = 0;
    for (const Step& s : GetParam().steps) {
        switch (s.kind) {
            // With other buttons already down the first press stays the origin. After presses at x
            // 0 and 6 with distance 10, a move to 10 is sent although it is 4 from the second
            // press.
            case Step::Press: filter.Press(s.window, s.board, s.flag); break;
            // The released pixel counts as sent: after a release on board (21, 20), a move to the
            // same pixel is dropped and one to (22, 20) goes out.
            case Step::Release: filter.Release(s.board); break;
            case Step::Move:
                // Called once per step, since Move also changes the filter's state. After a
                // mismatch the script runs on, so later steps may fail as a consequence.
                EXPECT_EQ(filter.Move(s.window, s.board, s.flag), s.sent)
                    << "step " << index << " at window (" << s.window.x << ", " << s.window.y << ")";
                break;
        }
        // Presses and releases count too, so the number printed is the step's position in the
        // script, from 0.
        ++index;
    }
}

// Window pixels at 2x unless said otherwise: board pixel = window pixel / 2.
INSTANTIATE_TEST_SUITE_P(
    Gestures, Filtering,
    ::testing::Values(
        Script{"ClickThatWobblesWithinTheDistanceSendsNoMove",
               10,
               {P(200, 200, 100, 100), M(201, 200, 100, 100, true, false), M(203, 201, 101, 100, true, false),
                M(196, 197, 98, 98, true, false), R(196, 197, 98, 98)}},
        Script{"LeavingTheDistanceSendsTheMoveAndEveryBoardPixelAfter",
               10,
               {P(0, 0, 0, 0), M(9, 0, 4, 0, true, false), M(10, 0, 5, 0, true, true), M(11, 0, 5, 0, true, false),
                M(12, 0, 6, 0, true, true), M(11, 0, 5, 0, true, true), M(10, 0, 5, 0, true, false)}},
        Script{"DistanceIsTheSumOfBothTravels",
               10,
               {P(0, 0, 0, 0), M(5, 4, 2, 2, true, false), M(-4, -5, -2, -3, true, false),
                M(5, 5, 2, 2, true, true)}},
        Script{"ComingBackInsideTheDistanceKeepsSending",
               10,
               {P(0, 0, 0, 0), M(0, 12, 0, 6, true, true), M(0, 2, 0, 1, true, true), M(0, 0, 0, 0, true, true)}},
        Script{"WithoutAButtonOnlyANewBoardPixelIsSent",
               10,
               {M(0, 0, 0, 0, false, true), M(1, 0, 0, 0, false, false), M(2, 0, 1, 0, false, true),
                M(2, 1, 1, 0, false, false), M(2, 2, 1, 1, false, true)}},
        Script{"AReleaseIsTheLastPixelSent",
               10,
               {P(40, 40, 20, 20), R(42, 40, 21, 20), M(43, 40, 21, 20, false, false), M(44, 40, 22, 20, false, true)}},
        Script{"AMoveToThePressedPixelIsNotSentAgainAfterTheDistance",
               4,
               {P(0, 0, 0, 0), M(3, 0, 1, 0, true, false), M(1, 3, 0, 1, true, true), M(0, 1, 0, 0, true, true),
                M(1, 1, 0, 0, true, false)}},
        Script{"ASecondButtonKeepsTheFirstPress",
               10,
               {P(0, 0, 0, 0), P(6, 0, 3, 0, true), M(9, 0, 4, 0, true, false), M(10, 0, 5, 0, true, true)}},
        Script{"ANewPressStartsANewHold",
               10,
               {P(0, 0, 0, 0), M(20, 0, 10, 0, true, true), R(20, 0, 10, 0), P(100, 0, 50, 0),
                M(104, 0, 52, 0, true, false), M(110, 0, 55, 0, true, true)}},
        Script{"ButtonsLetGoWithoutAReleaseEndTheHold",
               10,
               {P(0, 0, 0, 0), M(2, 0, 1, 0, true, false), M(4, 0, 2, 0, false, true)}},
        Script{"ZeroDistanceSendsEveryNewPixelWithAButtonDown",
               0,
               {P(0, 0, 0, 0), M(1, 0, 0, 0, true, false), M(2, 0, 1, 0, true, true)}},
        Script{"AtOneXOnePixelOfWobbleIsHeldBack",
               3,
               {P(50, 50, 50, 50), M(51, 50, 51, 50, true, false), M(52, 50, 52, 50, true, false),
                M(53, 50, 53, 50, true, true), M(54, 50, 54, 50, true, true)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PointerFilter, ANegativeDistanceCountsAsNone) {
    PointerFilter filter(-5);
    EXPECT_EQ(filter.dragDistance(), 0);
    filter.Press({0, 0}, {0, 0}, false);
    // With no distance to leave, the first new board pixel is sent although the button is down.
    EXPECT_TRUE(filter.Move({1, 0}, {1, 0}, true));
}

}  // namespace

namespace {

// The drag time: a press held still that long drags at its first move that changes the
// board pixel, however short; before it only the distance does. At 1x unless said.
struct Timed {
    const char* name;
    int dragTimeMs;
    int moveAtMs;  // a move of one window pixel (one board pixel) this long after the press
    bool sent;
};

class HeldPress : public ::testing::TestWithParam<Timed> {};

TEST_P(HeldPress, DragsAtTheFirstMoveOnceHeldForTheDragTime) {
    const Timed& t = GetParam();
    platform::PointerFilter filter;
    filter.setDragTime(t.dragTimeMs);
    filter.Press({100, 100}, {100, 100}, false, 5000);
    EXPECT_EQ(filter.Move({101, 100}, {101, 100}, true, 5000 + t.moveAtMs), t.sent);
}

INSTANTIATE_TEST_SUITE_P(Times, HeldPress,
                         ::testing::Values(Timed{"PastTheDragTime", 500, 600, true},
                                           Timed{"JustAtTheDragTime", 500, 500, true},
                                           Timed{"ShortOfTheDragTime", 500, 499, false},
                                           Timed{"NoDragTimeOnlyTheDistance", 0, 100000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PointerFilter, TheDefaultDistanceLetsAThreePixelWobbleStayAClick) {
    platform::PointerFilter filter;
    filter.Press({0, 0}, {0, 0}, false);
    EXPECT_FALSE(filter.Move({2, 1}, {2, 1}, true));
    EXPECT_FALSE(filter.Move({-3, 0}, {-3, 0}, true));
    EXPECT_TRUE(filter.Move({4, 0}, {4, 0}, true)) << "a fourth pixel drags";
}

TEST(PointerFilter, AHoldThatWobbledDragsOnceTheTimeIsUp) {
    platform::PointerFilter filter;
    filter.setDragTime(500);
    filter.Press({0, 0}, {0, 0}, false, 0);
    EXPECT_FALSE(filter.Move({2, 0}, {1, 0}, true, 100));
    EXPECT_TRUE(filter.Move({2, 1}, {1, 1}, true, 600));
}

}  // namespace
