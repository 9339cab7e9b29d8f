// KPlayerBase: the server's game count-down (56/16), shown in the state
// window's count-down boxes (docs/head-info.md).
#include <cstring>

#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "hud/KOrvanStateDlg.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

namespace {

// The payload: the 8-byte object id, the show byte at 8 (0 removes the
// boxes), the seconds (u16) at 10 and the UI string id of the title (u32)
// at 12.
constexpr int32_t kCountDownPayloadSize = 16;

}  // namespace

int KPlayerBase::S2CSSetupGameCountDown(CMessageReader& message) {
    const uint8_t* payload = message.Data();
    const int32_t length = int32_t(message.Size());
    K_GUARD_BEGIN
    if (!payload || length < kCountDownPayloadSize)
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSSetupGameCountDown", 16, length,
                                                      kCountDownPayloadSize);
    auto* state = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanStateDlg>(KOrvanStateDlg::kKind) : nullptr;
    if (!state) return 0;
    if (payload[8] == 0) {
        state->DelCountDown(-1);
        return 0;
    }
    uint16_t seconds = 0;
    uint32_t stringId = 0;
    std::memcpy(&seconds, payload + 10, sizeof(seconds));
    std::memcpy(&stringId, payload + 12, sizeof(stringId));
    // A title the string table lacks leaves the box without one (the table
    // logs the id).
    KBasicString title;
    if (!CStringInfoManager::Exists() || CStringInfoManager::Instance()->GetStringInfoData(stringId, title, 1) != 0)
        title = KBasicString();
    state->AddCountDown(float(seconds), float(seconds), &title);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSSetupGameCountDown")
}
