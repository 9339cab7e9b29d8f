#pragma once
// What the quest-log and talk views share: string look-ups by id, debug
// texts, the feature switches they read, text widths and the line buttons'
// backgrounds. Internal to the missions area.
#include <cstdint>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/CharacterTables.h"
#include "core/KBasicString.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "ui/KSpellTileFun.h"

namespace MissionViews {

// The text of a string id; empty when there is none.
inline KBasicString Text(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

// A debug text (shown only while debug output is on).
inline void Debug(const char16_t* text) {
    if (IsDebugOutputOn()) CharacterTables::ShowDebugText(text);
}

inline bool SwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

inline bool IsEnglishRegion() { return KSystemConfig::IsEnglishRegionLoaded(); }

// ": " in English regions, the full-width colon elsewhere.
inline KBasicString Colon() { return IsEnglishRegion() ? KBasicString(u": ") : KBasicString(u"\xFF1A"); }

inline int32_t TextWidth(const KBasicString& text, int32_t size = 14) {
    KRenderInterface* renderer = g_KRenderInterface;
    return renderer ? int32_t(renderer->CalcTextWidth(text.c_str(), size, 0)) : 0;
}

inline void DrawText(int32_t x, int32_t y, const KBasicString& text, const KColor& color, int32_t size = 14) {
    KRenderInterface* renderer = g_KRenderInterface;
    if (renderer) renderer->DrawText(x, y, text.c_str(), &color, int32_t(0), 1, size);
}

inline KBasicString Number(int64_t value) {
    KBasicString out;
    out.sprintf(u"%lld", (long long)value);
    return out;
}

// A line button's pressed (6) and hover (5) backgrounds behind its caption:
// cells of cell x cell, and two 26 x 26 cuts of the shared button sheet
// with their jambs.
inline void CutLineButtonBackgrounds(KSpellTileFun& tile, float cell) {
    tile.CreateCutPicDataSize(7, cell, cell);
    const struct {
        int32_t piece;
        float x, jambHeight;
    } cuts[] = {{6, 40.0f, 4.0f}, {5, 66.0f, 9.0f}};
    for (const auto& cut : cuts) {
        tile.CutPicSetName(cut.piece, KBasicString(u"NCOMPO.UIBUT"));
        tile.CutPicX(cut.piece, cut.x);
        tile.CutPicY(cut.piece, 61.0f);
        tile.CutPicWidth(cut.piece, 26.0f);
        tile.CutPicHeight(cut.piece, 26.0f);
        tile.CutPicJambWidth(cut.piece, 9.0f);
        tile.CutPicJambHeight(cut.piece, cut.jambHeight);
    }
}

}  // namespace MissionViews
