#pragma once
// The manager of mail. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "MessageReader.h"

class CMailManager : public KSingleton<CMailManager> {
    friend class KSingleton<CMailManager>;

public:
    // Applies a mail message (main type 24): 0 when applied, -1 when dropped.
    int ProcessMailCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CMailManager() = default;
};
