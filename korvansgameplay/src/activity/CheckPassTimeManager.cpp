#include "activity/CheckPassTimeManager.h"

#include "bridge/GameMessage.h"
#include "core/EngineSettings.h"

REGISTER_KSINGLETON(CCheckPassTimeManager);

void CCheckPassTimeManager::Tick(double elapsed, int32_t) {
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
}
