#include "ui/KSpellTileFun.h"

#include <algorithm>

#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "ui/KWindowBase.h"

KSpellTileFun::~KSpellTileFun() {
    for (SCutPicData* record : m_vecCutPic) delete record;
}

void KSpellTileFun::CreateCutPicDataSize(int32_t n) {
    K_GUARD_BEGIN
    while (m_vecCutPic.Count() < n) {
        SCutPicData* record = new SCutPicData();
        if (m_pOwner) {
            record->m_fSrcWidth = float(m_pOwner->m_nWidth);
            record->m_fSrcHeight = float(m_pOwner->m_nHeight);
        }
        m_vecCutPic.PushBack(record);
    }
    K_GUARD_END(u"KSpellTileFun::CreateCutPicDataSize")
}

void KSpellTileFun::FillCutPicSize(SCutPicData& record) {
    if (!m_pOwner) return;
    if (record.m_fSrcWidth == 0.0f) record.m_fSrcWidth = float(m_pOwner->m_nWidth);
    if (record.m_fSrcHeight == 0.0f) record.m_fSrcHeight = float(m_pOwner->m_nHeight);
}

int KSpellTileFun::CheckSize(int32_t index) {
    if (index < 0) return 0;
    if (index >= m_vecCutPic.Count()) CreateCutPicDataSize(index + 1);
    return 1;
}

void KSpellTileFun::DrawSpellTile(float x, float y, float width, float height, float scaleX, float scaleY,
                                  int32_t rotation, const KColor& color, int32_t alphaWrite, int32_t alphaRef,
                                  int32_t blendMode) {
    K_GUARD_BEGIN
    if (!CheckSize(m_nDrawIndex)) return;
    SCutPicData* record = m_vecCutPic[m_nDrawIndex];
    FillCutPicSize(*record);
    DrawCutPic(*record, x, y, width, height, scaleX, scaleY, rotation, color, alphaWrite, alphaRef, blendMode);
    K_GUARD_END(u"KSpellTileFun::DrawSpellTile")
}

void KSpellTileFun::DrawCutPic(const SCutPicData& record, float x, float y, float width, float height,
                               float scaleX, float scaleY, int32_t rotation, const KColor& color,
                               int32_t alphaWrite, int32_t alphaRef, int32_t blendMode) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface || record.m_strPicName.IsEmpty()) return;
    if (!(record.m_fSrcWidth > 0.0f) || !(record.m_fSrcHeight > 0.0f) || !(width > 0.0f) || !(height > 0.0f)) return;

    // Borders wider than half the source would make the middle negative.
    const float bx = record.m_fBorderX > 0.0f ? std::min(record.m_fBorderX, record.m_fSrcWidth / 2.0f) : 0.0f;
    const float by = record.m_fBorderY > 0.0f ? std::min(record.m_fBorderY, record.m_fSrcHeight / 2.0f) : 0.0f;
    const float dbx = std::min(bx * scaleX, width / 2.0f);
    const float dby = std::min(by * scaleY, height / 2.0f);

    const float srcX[3] = {record.m_fSrcX, record.m_fSrcX + bx, record.m_fSrcX + record.m_fSrcWidth - bx};
    const float srcW[3] = {bx, record.m_fSrcWidth - 2.0f * bx, bx};
    const float srcY[3] = {record.m_fSrcY, record.m_fSrcY + by, record.m_fSrcY + record.m_fSrcHeight - by};
    const float srcH[3] = {by, record.m_fSrcHeight - 2.0f * by, by};
    const float dstX[3] = {x, x + dbx, x + width - dbx};
    const float dstW[3] = {dbx, width - 2.0f * dbx, dbx};
    const float dstY[3] = {y, y + dby, y + height - dby};
    const float dstH[3] = {dby, height - 2.0f * dby, dby};

    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (!(srcW[col] > 0.0f) || !(srcH[row] > 0.0f) || !(dstW[col] > 0.0f) || !(dstH[row] > 0.0f)) continue;
            g_KRenderInterface->DrawTile(record.m_strPicName, srcX[col], srcY[row], dstX[col], dstY[row], srcW[col],
                                         srcH[row], dstW[col] / srcW[col], dstH[row] / srcH[row], rotation, &color,
                                         alphaWrite, uint32_t(alphaRef), blendMode);
        }
    }
    K_GUARD_END(u"KSpellTileFun::DrawCutPic")
}
