// KPlayerBase: the 36/4 handlers whose features come later (experience,
// money, attributes, careers, gathering, stalls, guide, chat ban, ...).
// Each logs that it is not built yet and changes nothing until its feature
// fills it in this file or the _GamePlay_ file of its group.
#include "MessageReader.h"
#include "core/LogManager.h"
#include "pawn/KPlayerBase.h"

namespace {

int UnbuiltPlayerUpdate(const char16_t* handler, const CMessageReader& payload) {
    uint8_t type = 0;
    payload.ReadAt(8, type);
    CLogManager::Instance()->LogMessage(LOG_NOTICE, 13, u"%s not built yet: update type %d\n", handler, int32_t(type));
    return 0;
}

}  // namespace

#define KPLAYERBASE_UNBUILT_UPDATE(Name) \
    int KPlayerBase::Name(CMessageReader& payload) { return UnbuiltPlayerUpdate(u"KPlayerBase::" #Name, payload); }



// 36/4 type 6: the pawn's riding update over the payload from the object id.
int KPlayerBase::S2CUpdateRidingInfo(CMessageReader& payload) {
    return KPawnBase::S2CUpdateRidingInfo(payload);
}
