// A seam's operation (bridge/PendingOperationName.h): the message of a
// feature not built yet is logged under the name of the method that will
// take it, and dropped.
#include "bridge/PendingOperationName.h"

#include "core/KException.h"

#include "bridge/GameClientBridge.h"
#include "core/LogManager.h"

namespace {
constexpr int kHandlerLogCategory = 13;
}  // namespace

int GameClientBridge::PendingOperation(CPendingOperationName name, int32_t length) {
    K_GUARD_BEGIN
    CLogManager::Instance()->LogMessage(LOG_NOTICE, kHandlerLogCategory, u"%s not built yet: %d bytes\n", name.c_str(),
                                        length);
    return 0;
    K_GUARD_END(u"GameClientBridge::PendingOperation")
}
