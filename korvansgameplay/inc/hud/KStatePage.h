#pragma once
// KStatePage: page 1 of the character window, the main player's attribute
// sheet. The working points, the five attributes with the cost of raising
// each, 27 derived statistics (base value and bonus), HP and MP, experience
// and job experience with bars, the potential levels and, with PvP data,
// the prestige. Plus and minus buttons spend points as a preview (nothing is
// sent until confirm: 36/4 sub-code 2 with the five new invested values in
// const-index order and the working points). In point reduction one point
// may be taken back (confirm: 36/4 sub-code 27); hiding the page ends the
// reduction and reports it (50/8 22, 41) unless the player is dead.
//
// Layout children, bound in order (binding stops when they run out): 4 gauge
// tip ranges, 33 stat-line tip ranges (their "ShowIndex" is their range
// number), 9 pictures (item indexes 100 to 108), plus/minus of each
// attribute (plus 0, minus 0, ... plus 4, minus 4), confirm, 4 gauge bars,
// 5 PvP elements. The buttons send sub-command 1 (plus), 2 (minus) or
// 3 (confirm) with the display index as their "Param".
//
// Display index i shows const index kDisplayConst[i]: 0 STR, 1 CON, 2 SPR,
// 3 AGI, 4 INT (const order STR, INT, CON, AGI, SPR).
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KOrvanTipReferenceData.h"
#include "skills/ConstSet.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KItemPicture;
class TiXmlElement;

class KStatePage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KStatePage)
public:
    static constexpr int32_t kStatLines = 33;
    static constexpr int32_t kTipRanges = 37;
    static constexpr int32_t kPictures = 9;
    static constexpr int32_t kAttributes = 5;
    static constexpr int32_t kChildren = 4 + kStatLines + kPictures + 2 * kAttributes + 1 + 4 + 5;
    static constexpr int32_t kDisplayConst[kAttributes] = {0, 2, 4, 3, 1};
    static constexpr int32_t kDisplayBonusType[kAttributes] = {11, 12, 15, 13, 14};
    static constexpr uint32_t kYellow = 0x00FFFFFF, kGreen = 0x00FF00FF, kRed = 0x0000FFFF, kWhite = 0xFFFFFFFF,
                              kLightGreen = 0x8CEE90FF, kLightBlue = 0xFF9696FF;
    enum ESubCommand : int32_t { eSub_Plus = 1, eSub_Minus = 2, eSub_Confirm = 3 };

    struct SText {
        KBasicString text;
        uint32_t colour = kWhite;
    };

    void class_PropertiesSetup() override;
    void InitWindow() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // A gauge bar's colour (0 HP, 1 MP, 2 experience, 3 job experience).
    static KColor GaugeColour(int32_t gauge, uint8_t alpha);
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // The cost of raising an attribute whose invested value is n: n / 10 + 1
    // (the same rule past the 20 blocks of ten that the table lists; the
    // server checks what it gets), 1 for a negative value.
    static int32_t CostOf(int32_t invested) { return invested < 0 ? 1 : invested / 10 + 1; }

    // Recomputes every text from the main player; flag 1 drops the pending
    // points (working points := remaining points).
    virtual void UpdateRenderString(int32_t flag);
    void UpdateCostPoint();
    void UpdateHpMp(int32_t previewMaxHp, int32_t previewMaxMp);
    void UpdateExp();
    void UpdateSingleConstInfo(int32_t line, int32_t pending, int32_t value, int32_t bonus);
    // Stat lines 6 to 32 by the line table (source type, scale, percent
    // flag) from the four sets; a line whose bit (1 << line) is set in
    // skipped is left as it is.
    void FillStatLines(const SConstSet& preview, const SConstSet& total, const SConstSet& base, const SConstSet& bonus,
                       uint64_t skipped);
    void UpdateSingleInfo(int32_t line, int32_t preview, int32_t total, int32_t base, int32_t bonus, int32_t percent);
    void UpdateSingleInfo(int32_t line, float preview, float total, float base, float bonus, int32_t percent);
    void RefreshConstBtn();
    void ShowPointReductionUI();
    void PointReductionUIRefreshConstBtn();
    void PointReductionUIMinusFunction(int32_t index);
    void PointReductionUIAddFunction(int32_t index);
    void InitTipRange(int32_t& cursor);
    // The player's own values of the text pass, drawn from (x0, y0), the
    // page's screen place: the three potential levels, and the prestige
    // with its marker while PvP is on. A sheet of another player overrides
    // them.
    virtual void RenderPotentialLevels(int32_t x0, int32_t y0, uint8_t alpha);
    virtual void RenderPrestige(int32_t x0, int32_t y0, uint8_t alpha);
    // A text in font 14 whose right edge is x.
    static void DrawRightAligned(const KBasicString& text, int32_t x, int32_t y, const KColor& colour);

    // The invested value of display index i (career base not included).
    int32_t Invested(int32_t i) const;

    // ---- fields ----
    KWindowBase* m_apGaugeBar[4] = {};
    KBasicString m_astrGauge[8];
    int32_t m_anGauge[8] = {};
    KBasicString m_astrPercent[2];
    SText m_aShown[kStatLines];
    SText m_aBase[kStatLines];
    SText m_aBonus[kStatLines];
    int32_t m_anTipIds[kStatLines][2] = {};
    KButtonBase* m_apPlus[kAttributes] = {};
    KButtonBase* m_apMinus[kAttributes] = {};
    KButtonBase* m_pConfirmBtn = nullptr;
    int32_t m_anPending[kAttributes] = {};
    int32_t m_anCost[kAttributes] = {};
    KBasicString m_astrCost[kAttributes];
    uint16_t m_wRemainPoint = 0;
    uint16_t m_wWorkingPoint = 0;
    KBasicString m_strCostFormat;
    int32_t m_bPreview = 0;
    uint32_t m_dwModifyColour = 0x000000FF;
    KWindowBase* m_apTipRange[kTipRanges] = {};
    KOrvanTipReferenceData m_TipData;
    KWindowBase* m_pPrestigeMarker = nullptr;
    int32_t m_bPointReduction = 0;
    KWindowBase* m_pTip16331 = nullptr;
    KWindowBase* m_pTip16330 = nullptr;
    KWindowBase* m_apPvpElement[5] = {};
    KItemPicture* m_apPicture[kPictures] = {};
    static constexpr int32_t kPictureTips[kPictures] = {6010, 6011, 6012, 6268, 6271, 6269, 6272, 6270, 6273};
    SConstPoint m_Invested;  // as last read from the player
};
