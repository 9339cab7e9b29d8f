#include "options/KOrvansInputMapper.h"

#include "core/KException.h"
#include "render/KRenderInterface.h"

KOrvansInputMapper::KOrvansInputMapper() {
    K_GUARD_BEGIN
    for (auto it = m_mapCmdName.Begin(); !it.IsEnd(); it.Next()) m_mapCmdId.InsertUnique(it.Value(), it.Key());
    ResetDefaultMapping();
    LoadMapping();
    K_GUARD_END(u"KOrvansInputMapper::KOrvansInputMapper")
}

KOrvansInputMapper::~KOrvansInputMapper() = default;

int KOrvansInputMapper::ResetDefaultMapping() {
    K_GUARD_BEGIN
    m_mapKeyToCmd.Clear();
    return 0;
    K_GUARD_END(u"KOrvansInputMapper::ResetDefaultMapping")
}

int KOrvansInputMapper::LoadMapping() {
    K_GUARD_BEGIN
    CreateCmdToKeyMap();
    CreateCmdToStrMap();
    return 0;
    K_GUARD_END(u"KOrvansInputMapper::LoadMapping")
}

int KOrvansInputMapper::SaveMapping() { return 0; }

KBasicString KOrvansInputMapper::MakeScreenShotName(const Platform::SystemTime& t) {
    KBasicString name;
    name.sprintf(u"..\\Game\\Screenshots\\shot%02d%02d%02d_%02d%02d%02d.jpg", int32_t(t.wYear) - 1900,
                 int32_t(t.wMonth), int32_t(t.wDay), int32_t(t.wHour), int32_t(t.wMinute), int32_t(t.wSecond));
    return name;
}

int KOrvansInputMapper::TakeScreenShot() {
    K_GUARD_BEGIN
    if (!g_KRenderInterface) return 0;
    return g_KRenderInterface->ScreenShot(g_pActiveWindowRecord, MakeScreenShotName(Platform::LocalTime()));
    K_GUARD_END(u"KOrvansInputMapper::TakeScreenShot")
}
