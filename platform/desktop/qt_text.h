// Text of the layer (std::string, UTF-8) as Qt takes it; for the back end's own files.
#pragma once

#include <QString>
#include <string>

namespace platform::desktop {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace platform::desktop
