// The one back end the layer talks to: the desktop, the headless script, or none.
#include "platform/backend.h"

namespace platform {
namespace {
Backend* g_backend = nullptr;
}

void SetBackend(Backend* backend) { g_backend = backend; }

Backend* GetBackend() { return g_backend; }

}  // namespace platform
