// MMSYSTEM's sndPlaySound: recorded for tests, resolved and handed to the back end.
#include "platform/sound.h"

#include <filesystem>
#include <system_error>

#include "platform/backend.h"
#include "platform/data_path.h"

namespace platform {

namespace {

std::vector<SoundRequest>& Log() {
    static std::vector<SoundRequest> log;
    return log;
}

}  // namespace

const std::vector<SoundRequest>& SoundRequests() { return Log(); }

void ClearSoundRequests() { Log().clear(); }

std::string ResolveSoundFile(const std::string& name) {
    if (name.empty()) return {};
    std::error_code ec;
    if (std::filesystem::is_regular_file(name, ec)) return name;
    // Only a bare file name is looked up among the installed sounds.
    if (name.find('/') != std::string::npos) return {};
    return FindDataFile("sounds/" + name);
}

}  // namespace platform

BOOL sndPlaySound(LPCSTR lpszSoundName, UINT fuOptions) {
    std::string name = lpszSoundName ? lpszSoundName : "";
    platform::Log().push_back({name, fuOptions});
    platform::Backend* backend = platform::GetBackend();
    if (!backend) return TRUE;
    std::string path = platform::ResolveSoundFile(name);
    if (path.empty() && (fuOptions & SND_NODEFAULT)) return FALSE;
    backend->PlaySound(path);
    return TRUE;
}
