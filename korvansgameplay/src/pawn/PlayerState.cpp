#include "pawn/PlayerState.h"

#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"

#include "ui/StringInfoManager.h"

namespace {
struct SPlayerStateName {
    int32_t id;
    const char16_t* name;
};
constexpr SPlayerStateName kPlayerStateNames[] = {
    {0, u"EPS_Run"},       {1, u"EPS_Atk"},     {2, u"EPS_Stand"},      {3, u"EPS_Die"},
    {5, u"EPS_Trade"},     {7, u"EPS_Talk"},    {8, u"EPS_SitDown"},    {10, u"EPS_Gather"},
    {11, u"EPS_Stall"},    {12, u"EPS_Logout"}, {14, u"EPS_Freeze"},    {16, u"EPS_PreStall"},
    {17, u"EPS_StallBuy"}, {36, u"EPS_Cast"},   {37, u"EPS_Launch"},    {255, u"EPS_ForceState"},
};
constexpr uint32_t kUnknownPlayerStateText = 1251;
}  // namespace

int PlayerStateBase::FindPlayerStateString(int32_t id, KBasicString& out) {
    for (const SPlayerStateName& row : kPlayerStateNames)
        if (row.id == id) {
            out = row.name;
            return 0;
        }
    out.Empty();
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kUnknownPlayerStateText, out);
    return -1;
}
