// The filters of a file dialog request as QFileDialog takes them.
#pragma once

#include <string>

namespace platform::desktop {

// Builds the "*.QUI *.qui"-style patterns of a filter so an extension matches in either
// letter case; "*.*" (every file on Windows) becomes "*".
std::string CaseBothPatterns(const std::string& pattern);
// The filter line QFileDialog shows: "Picture Files (*.QUI *.qui)".
std::string QtFilterLine(const std::string& description, const std::string& pattern);

}  // namespace platform::desktop
