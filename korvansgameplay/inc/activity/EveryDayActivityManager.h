#pragma once
// The manager of every-day activities. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "MessageReader.h"

class CEveryDayActivityManager {
public:
    // Creates the manager on first use.
    static CEveryDayActivityManager* Instance();

    // Applies an every-day-activity message (main type 85): 0 when applied, -1 when dropped.
    int ProcessEveryDayActivityCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CEveryDayActivityManager() = default;
    static CEveryDayActivityManager* s_pInstance;
};
