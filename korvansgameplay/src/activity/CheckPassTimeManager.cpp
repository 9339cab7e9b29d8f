#include "activity/CheckPassTimeManager.h"

#include "core/KException.h"

#include "bridge/GameMessage.h"
#include "core/EngineSettings.h"

REGISTER_KSINGLETON(CCheckPassTimeManager);

void CCheckPassTimeManager::Tick(double elapsed, int32_t) {
    K_GUARD_BEGIN
    // Offline (the tutorial, which sends nothing but its end report) no
    // play time is counted and none reported.
    if (!g_bConnectToServer) return;
    m_fPassTime = float(double(m_fPassTime) + elapsed);
    if (m_fPassTime < kReportSeconds) return;
    m_fPassTime = 0.0f;
    CMessageWriter m;
    WriteProtoHeader(m, kRoute, kMainType, kReportSub);
    m.WriteU8(1);
    m.WriteZeros(3);
    SendGameMessage(m, false);
    K_GUARD_END(u"CCheckPassTimeManager::Tick")
}
