// The main player's facts and message that the guide and event tips use.
#include "pawn/KPlayerBase.h"
#include "ui/GuideTipMessages.h"

namespace {
bool TipFlagBit(const uint8_t* bits, int32_t count, int32_t flag) {
    return bits && flag >= 0 && flag < count && ((bits[flag >> 3] >> (flag & 7)) & 1u);
}
void SetTipFlagBit(uint8_t* bits, int32_t count, int32_t flag, bool on) {
    if (!bits || flag < 0 || flag >= count) return;
    if (on)
        bits[flag >> 3] = uint8_t(bits[flag >> 3] | (1u << (flag & 7)));
    else
        bits[flag >> 3] = uint8_t(bits[flag >> 3] & ~(1u << (flag & 7)));
}
}  // namespace

bool KPlayerBase::IsMissionFlagSet(int32_t flag) const { return TipFlagBit(m_pUnfixDBData ? m_pUnfixDBData->pMissionFlag : nullptr, kMissionFlagCount, flag); }
bool KPlayerBase::IsMonsterFlagSet(int32_t flag) const { return TipFlagBit(m_pUnfixDBData ? m_pUnfixDBData->pMonsterFlag : nullptr, kMonsterFlagCount, flag); }
void KPlayerBase::SetMissionFlag(int32_t flag, bool on) { SetTipFlagBit(m_pUnfixDBData ? m_pUnfixDBData->pMissionFlag : nullptr, kMissionFlagCount, flag, on); }
void KPlayerBase::SetMonsterFlag(int32_t flag, bool on) { SetTipFlagBit(m_pUnfixDBData ? m_pUnfixDBData->pMonsterFlag : nullptr, kMonsterFlagCount, flag, on); }

int KPlayerBase::C2SSetGuideTip(uint8_t byCmdType, int32_t kind, int32_t value) {
    SGuideTipRecord record;
    record.byKind = uint8_t(kind);
    record.byValue = uint8_t(value);
    return SendRecord(eDestServerType_Game, kGuideTipMainType, byCmdType, record);
}
