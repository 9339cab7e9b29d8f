#include "deity/DeityKeyWindowSupport.h"

#include <algorithm>

#include "base/StringInfoManager.h"
#include "deity/KOrvanDeityKeyStateDlg.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterBase.h"
#include "pawn/KPlayerBase.h"
#include "ui/KButtonBase.h"
#include "ui/KWindowManager.h"

namespace DeityKeyWindows {

namespace {
// The third process of a compose-beam package draws the beam.
constexpr int32_t kBeamProcess = 2;
constexpr uint32_t kBeamEmitterType = 3;
const KBasicString kNoText;
}  // namespace

KPlayerBase* MainPlayer() { return KPlayerBase::s_pMainPlayer; }

const SDeityKeyData* HeldKey(int32_t id) {
    const KPlayerBase* player = MainPlayer();
    return player && id > 0 ? player->GetDeityKeyByID(id) : nullptr;
}

const SComposeKeyInfo* ComposeInfo(int32_t id) {
    const KPlayerBase* player = MainPlayer();
    return player && id > 0 ? player->GetComposeKeyInfoByID(id) : nullptr;
}

int32_t ComposedCount(int32_t id) {
    const SComposeKeyInfo* info = ComposeInfo(id);
    return info ? int32_t(info->vecKeys.size()) : 0;
}

SDeityKeyAttr* KeyAttr(int32_t id) {
    if (id <= 0 || id >= CDeityKeyManager::kSlots || !CDeityKeyManager::Exists()) return nullptr;
    SDeityKeyAttr* attr = nullptr;
    return CDeityKeyManager::Instance()->GetKeyAttr(id, attr) == 0 ? attr : nullptr;
}

const KBasicString& KeyPictureName(const SDeityKeyAttr& attr) { return attr.astrText5to7[0]; }
const KBasicString& KeyLinePictureName(const SDeityKeyAttr& attr) { return attr.astrText5to7[1]; }
const KBasicString& KeyBeamPackage(const SDeityKeyAttr& attr) { return attr.astrText5to7[2]; }

int32_t MaxComposeNum(int32_t id) {
    return CDeityKeyManager::Exists() ? CDeityKeyManager::Instance()->GetMaxComposeNum(id) : 0;
}

KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

KBasicString UIText(uint32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &text);
    return text;
}

KBasicString EscapePercent(const KBasicString& text) {
    KBasicString out;
    for (char16_t c : text.View()) {
        const char16_t one[2] = {c, 0};
        out += one;
        if (c == u'%') out += u"%";
    }
    return out;
}

void ShowMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

int32_t NeededExp(int32_t level) {
    if (level < 1 || level > 100 || !CDeityKeyManager::Exists()) return -1;
    return CDeityKeyManager::Instance()->GetKeyLevelExp(level);
}

int32_t BarWidth(uint32_t experience, int32_t needed, double full) {
    if (needed <= 0) return 0;
    const double ratio = std::min(double(experience) / double(needed), 1.0);
    return int32_t(ratio * full);
}

SEmitterInfo SpawnAt(const KBasicString& package, int32_t x, int32_t y) {
    if (package.IsEmpty() || !CEmitterManager::Exists()) return SEmitterInfo();
    KEmitterActor* emitter = CEmitterManager::Instance()->SpawnPostUIEmitterActor(
        package, 0, 2, float(x), float(x), float(y), float(y), false, false);
    return emitter ? SEmitterInfo(emitter) : SEmitterInfo();
}

KVector3 PostUIWorldPos(int32_t x, int32_t y) {
    KVector3 world;
    if (!CEmitterManager::Exists()) return world;
    SPostUIPlacement placement;
    placement.m_nHAlign = 0;
    placement.m_nVAlign = 2;
    placement.m_fLeft = placement.m_fRight = float(x);
    placement.m_fTop = placement.m_fBottom = float(y);
    CEmitterManager::Instance()->CalculatePostUIWorldPos(placement, world);
    return world;
}

void AimBeam(KEmitterActor* emitter, const KVector3& target) {
    if (!emitter || emitter->m_vecpEmitterProcs.Count() <= kBeamProcess) return;
    KEmitterBase* proc = emitter->m_vecpEmitterProcs[kBeamProcess];
    if (!proc || proc->GetEmitterType() != kBeamEmitterType) return;
    if (auto* beam = dynamic_cast<KBeamEmitterProc*>(proc)) beam->m_vEndPoint = target;
}

KPoint CentreOf(KWindowBase* window) {
    if (!window) return KPoint{};
    const KPoint at = window->GetWindowPos();
    return KPoint{at.x + window->m_nWidth / 2, at.y + window->m_nHeight / 2};
}

void Show(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
}

void SetButton(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

void ReturnToStateWindow(uint16_t kind) {
    if (KOrvanDeityKeyStateVirClass* state = KOrvanDeityKeyStateVirClass::Find()) state->ReturnFrom(kind);
}

void HideTipOf(KWindowBase* window) {
    if (CTipManager::Exists()) CTipManager::Instance()->HideTip(window);
}

KBasicString StaticText0(KWindowBase* window) {
    if (!window || window->GetStaticTextCount() < 1) return kNoText;
    return window->GetStaticText(0);
}

}  // namespace DeityKeyWindows
