// Cursors: the arrow and the wait cursor, shown by the back end.
#include "platform/backend.h"
#include "platform/reset.h"
#include "platform/win31.h"

namespace {

constexpr HCURSOR kArrow = 1;
constexpr HCURSOR kWait = 2;
HCURSOR g_current = kArrow;

}  // namespace

HCURSOR LoadCursor(HINSTANCE, LPCSTR lpszCursor) {
    // The program uses the two system cursors only; any other name gives the arrow.
    return lpszCursor == IDC_WAIT ? kWait : kArrow;
}

HCURSOR SetCursor(HCURSOR hcur) {
    HCURSOR previous = g_current;
    if (hcur != kArrow && hcur != kWait) hcur = kArrow;
    g_current = hcur;
    if (auto* b = platform::GetBackend()) b->SetCursor(hcur == kWait ? platform::CursorShape::Wait : platform::CursorShape::Arrow);
    return previous;
}

void platform::ResetCursor() { g_current = kArrow; }
