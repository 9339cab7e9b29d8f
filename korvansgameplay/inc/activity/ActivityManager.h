#pragma once
// The manager of activities. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "MessageReader.h"

class CActivityManager : public KSingleton<CActivityManager> {
    friend class KSingleton<CActivityManager>;

public:
    // Applies an activity message (main type 67): 0 when applied, -1 when dropped.
    int ProcessActivityCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CActivityManager() = default;
};
