#pragma once
// A scope in which Platform::OpenUrl hands the addresses it accepts to a
// recorder instead of the desktop's opener; the addresses in order.
#include <string>
#include <vector>

#include "PlatformProcess.h"

class RecordingUrlOpener {
public:
    RecordingUrlOpener() : m_pfnPrevious(Platform::SetUrlOpener(&Record)) { Opened().clear(); }
    ~RecordingUrlOpener() { Platform::SetUrlOpener(m_pfnPrevious); }
    RecordingUrlOpener(const RecordingUrlOpener&) = delete;
    RecordingUrlOpener& operator=(const RecordingUrlOpener&) = delete;

    static std::vector<std::string>& Opened() {
        static std::vector<std::string> urls;
        return urls;
    }

private:
    static bool Record(const std::string& url) {
        Opened().push_back(url);
        return true;
    }
    Platform::UrlOpener m_pfnPrevious;
};
