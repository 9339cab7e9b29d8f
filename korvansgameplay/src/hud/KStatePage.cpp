/*
 * Shows a character's gauges and stat lines and lets the player spread free points over five
 * attributes or take a point back. InitWindow binds the layout's children by position.
 * UpdateRenderString then turns the main player's const sets into cached texts and colours, which
 * RenderWindow draws and QueryTipData quotes. Clicks change only the local pending counts and the
 * working point total. The totals go to the server when confirm is pressed. A reduction flag
 * switches the buttons, the click rules and the confirm call to a second mode that lasts until the
 * page is hidden.
 */
#include "hud/KStatePage.h"

#include <algorithm>
#include <cstdlib>

#include "base/PvpPrestigeHooks.h"
#include "base/PvpHooks.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "character/CareerManager.h"
#include "character/KOrvanCharStateDlg.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "pawn/KPlayerBase.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"
#include "maps/KOrvanMapDlg.h"
#include "pawn/PlayerJobState.h"

IMPLEMENT_KRUNTIME_CLASS(KStatePage, KPropertyPageBase, 0)

void KStatePage::class_PropertiesSetup() {}

namespace {

// What the character window asks of its state page.
const bool g_bStatePageHooksSet = (KOrvanCharStateDlg::s_pfnStatePageInReduction =
                                       [](KPropertyPageBase* page) -> int32_t {
                                           // The hooks are installed by a comma expression during
                                           // static initialisation, and the bool exists only to
                                           // run it. Each hook gets a base-class pointer, so the
                                           // kind is tested before the static cast. A page of
                                           // another class yields 0 here and is ignored by the
                                           // other two hooks.
                                           return page->IsKindOf(KRUNTIME_CLASS(KStatePage))
                                                      ? static_cast<KStatePage*>(page)->m_bPointReduction
                                                      : 0;
                                       },
                                   KOrvanCharStateDlg::s_pfnStatePageShowPointReduction =
                                       [](KPropertyPageBase* page) {
                                           if (page->IsKindOf(KRUNTIME_CLASS(KStatePage)))
                                               static_cast<KStatePage*>(page)->ShowPointReductionUI();
                                       },
                                   KOrvanCharStateDlg::s_pfnStatePageUpdate =
                                       [](KPropertyPageBase* page, int32_t flag) {
                                           // The flag goes through unchanged: 1 discards points
                                           // not yet confirmed, 0 only redraws with them kept.
                                           if (page->IsKindOf(KRUNTIME_CLASS(KStatePage)))
                                               static_cast<KStatePage*>(page)->UpdateRenderString(flag);
                                       },
                                   true);

// How a raw value becomes a displayed one. Eight multiplies by 8, Tenth gives one decimal (13
// becomes 1.3), and DivTen is a whole-number division that drops the remainder (31 becomes 3).
enum EScale : uint8_t { eScale_One, eScale_Eight, eScale_Tenth, eScale_DivTen };

// Stat lines 6 to 32: tip ids, the source (32-bit types 0 to 5 or a 16-bit
// additive type), the scale, the percent flag and the suffix.
struct SStatLine {
    int32_t nameId, textId, type;
    EScale scale;
    // Affects only the bonus text, which gets a percent sign after its number. The suffix below is
    // separate: it is drawn on the page behind the value.
    int32_t percent;
    const char16_t* suffix;
};
constexpr SStatLine kStatLineTable[] = {
    {14015, 14016, 2, eScale_One, 0, u""},      {14017, 14018, 3, eScale_Eight, 0, u""},
    {14019, 14020, 18, eScale_Tenth, 0, u""},   {14021, 14022, 19, eScale_Tenth, 0, u""},
    {14274, 14275, 57, eScale_Tenth, 0, u""},   {14023, 14024, 4, eScale_One, 0, u""},
    {14025, 14026, 5, eScale_Eight, 0, u""},    {14027, 14028, 24, eScale_Tenth, 0, u""},
    {14029, 14030, 25, eScale_Tenth, 0, u""},   {14276, 14277, 58, eScale_Tenth, 0, u""},
    {14051, 14052, 46, eScale_Tenth, 1, u"%"},  {14031, 14032, 20, eScale_DivTen, 1, u"/"},
    {14206, 14207, 26, eScale_DivTen, 1, u"%"}, {14033, 14034, 21, eScale_DivTen, 1, u"/"},
    {14208, 14209, 27, eScale_DivTen, 1, u"%"}, {14210, 14211, 31, eScale_DivTen, 0, u"/"},
    {14035, 14036, 39, eScale_DivTen, 0, u"%"}, {14216, 14217, 29, eScale_DivTen, 0, u"/"},
    {14037, 14038, 37, eScale_DivTen, 0, u"%"}, {14212, 14213, 30, eScale_DivTen, 0, u"/"},
    {14039, 14040, 38, eScale_DivTen, 0, u"%"}, {14218, 14219, 28, eScale_DivTen, 0, u"/"},
    {14041, 14042, 36, eScale_DivTen, 0, u"%"}, {14214, 14215, 32, eScale_DivTen, 0, u"/"},
    {14088, 14089, 40, eScale_DivTen, 0, u"%"}, {14220, 14221, 33, eScale_DivTen, 0, u"/"},
    {14090, 14091, 41, eScale_DivTen, 0, u"%"},
};
static_assert(sizeof(kStatLineTable) / sizeof(kStatLineTable[0]) == 27);
// Indexed by display position, the same index as the pending counts and the buttons, not by the
// storage order that ConstValue uses.
constexpr int32_t kAttrTipIds[5][2] = {{14007, 14008}, {14009, 14010}, {14086, 14087}, {14011, 14012}, {14013, 14014}};
constexpr int32_t kGaugeTipIds[4][2] = {{14001, 14002}, {14003, 14004}, {14005, 14006}, {14084, 14085}};

// Returns a reference so that the same switch serves reading and writing. Any k outside 0 to 3
// lands on SPR, so callers must pass 0 to 4.
int16_t& ConstValue(SConstPoint& p, int32_t k) {
    switch (k) {
        case 0: return p.STR;
        case 1: return p.INT;
        case 2: return p.CON;
        case 3: return p.AGI;
        default: return p.SPR;
    }
}
// The cast is only there to reuse the switch above; the value is copied out and nothing is
// written.
int32_t ConstValue(const SConstPoint& p, int32_t k) { return ConstValue(const_cast<SConstPoint&>(p), k); }

int32_t StateRaw(const SConstSet& set, int32_t type) { return set.GetValue(type); }

// The fixed sample set shown without a server.
SConstSet StateOfflineSample() {
    SConstSet s;
    s.m_nValue[2] = 11;
    s.m_nValue[3] = 12;
    s.m_nValue[4] = 21;
    s.m_nValue[5] = 22;
    // The 16-bit types are stored from index 0, so the type number is shifted down by the first
    // narrow type. The 32-bit types above index their array directly.
    auto put = [&](int32_t type, int16_t v) { s.m_sValue[type - SConstSet::kFirstNarrowType] = v; };
    put(11, 1); put(12, 3); put(13, 2); put(14, 4); put(15, 5);
    put(18, 13); put(19, 14); put(20, 31); put(21, 32); put(24, 23); put(25, 24);
    put(36, 44); put(37, 43); put(38, 42); put(39, 41);
    return s;
}

// A bonus of -3 gives red, 0 yellow and 4 green.
uint32_t StateByBonus(int32_t bonus) {
    return bonus < 0 ? KStatePage::kRed : bonus == 0 ? KStatePage::kYellow : KStatePage::kGreen;
}

KBasicString StateDecimal(int32_t v) {
    KBasicString t;
    t.sprintf(u"%d", v);
    return t;
}

// Returns an empty text when there is no window manager, so callers can append or draw the result
// without a check.
KBasicString StateUIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// A button is null when the layout was too short or had another kind of child in its place, so the
// null test lets the refresh methods run over every slot.
void StateSetButton(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

// The word's own alpha is replaced, which makes text drawn with this colour follow the page's
// fade.
KColor StateWithAlpha(uint32_t word, uint8_t alpha) {
    KColor c = TipColor(word);
    c.a = alpha;
    return c;
}

}  // namespace

// Takes a display index and maps it to the storage order, so the result can be added directly to
// m_anPending[i].
int32_t KStatePage::Invested(int32_t i) const { K_GUARD_BEGIN return ConstValue(m_Invested, kDisplayConst[i]);  K_GUARD_END(u"KStatePage::Invested") }

// The page's own attributes are read first and the element is then handed to the base class, whose
// result is returned. A null element skips only the page's part.
int KStatePage::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    std::fill(std::begin(m_apTipRange), std::end(m_apTipRange), nullptr);
    std::fill(std::begin(m_apPlus), std::end(m_apPlus), nullptr);
    std::fill(std::begin(m_apMinus), std::end(m_apMinus), nullptr);
    if (element) {
        // The colour word holds alpha in its lowest byte, then red, green and blue upwards. Each
        // component replaces only its own byte, and one that is absent stays 0. Red 255, green 128
        // and blue 0 give 0x0080FFFF.
        uint32_t built = 0x000000FF;
        int32_t v = 0;
        if (LayoutReadInt(element, "ModifyColorR", v)) built = (built & ~0x0000FF00u) | (uint32_t(v & 0xFF) << 8);
        if (LayoutReadInt(element, "ModifyColorG", v)) built = (built & ~0x00FF0000u) | (uint32_t(v & 0xFF) << 16);
        if (LayoutReadInt(element, "ModifyColorB", v)) built = (built & ~0xFF000000u) | (uint32_t(v & 0xFF) << 24);
        KBasicString word;
        // A colour given as one text wins over the three separate components.
        if (LayoutReadText(element, "ModifyColor", word)) m_dwModifyColour = TipColorWord(StringConvertToColor(word));
        else m_dwModifyColour = built;
        // The attribute holds a string id, and the format behind it is fetched once at load. If
        // the format stays empty, the attribute tips leave out the cost.
        if (LayoutReadInt(element, "CostPoint", v) && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->GetStringInfoData(uint32_t(v), m_strCostFormat);
    }
    return KPropertyPageBase::XMLSetProperties(element);
    K_GUARD_END(u"KStatePage::XMLSetProperties")
}

// The cursor is passed by reference and is left on the first child after the pictures, where
// InitWindow goes on to read the buttons. Reading more or fewer children here would shift every
// later binding.
void KStatePage::InitTipRange(int32_t& cursor) {
    K_GUARD_BEGIN
    const int32_t count = m_vecChild.Count();
    const bool pvp = SPvpHooks::PvpSwitchOn();
    for (int32_t r = 0; r < kTipRanges && cursor < count; ++r) {
        m_apTipRange[r] = m_vecChild[cursor++];
        // Ranges 2 and 3 belong to the two experience gauges, which give up room when PvP is on: a
        // width of 180 becomes 95. The new width is computed from the current one, so a second run
        // would shrink it again.
        if (pvp && (r == 2 || r == 3) && m_apTipRange[r]) m_apTipRange[r]->m_nWidth = m_apTipRange[r]->m_nWidth / 2 + 5;
    }
    for (int32_t p = 0; p < kPictures && cursor < count; ++p) {
        KWindowBase* w = m_vecChild[cursor++];
        m_apPicture[p] = w && w->IsKindOf(KRUNTIME_CLASS(KItemPicture)) ? static_cast<KItemPicture*>(w) : nullptr;
        // Numbering from 100 keeps the pictures apart from the tip ranges; QueryTipData answers
        // 100 to 108 from the picture tips.
        if (m_apPicture[p]) m_apPicture[p]->SetItemIndex(100 + p);
    }
    // Tip ids are kept by stat line: 0 is the free points, 1 to 5 the attributes, and 6 to 32 the
    // rows of the stat table.
    m_anTipIds[0][0] = 14092;
    m_anTipIds[0][1] = 14093;
    for (int32_t i = 0; i < kAttributes; ++i) {
        m_anTipIds[1 + i][0] = kAttrTipIds[i][0];
        m_anTipIds[1 + i][1] = kAttrTipIds[i][1];
    }
    for (int32_t l = 0; l < 27; ++l) {
        m_anTipIds[6 + l][0] = kStatLineTable[l].nameId;
        m_anTipIds[6 + l][1] = kStatLineTable[l].textId;
    }
    K_GUARD_END(u"KStatePage::InitTipRange")
}

// Children are recognised by position alone: tip ranges, pictures, a plus and minus pair per
// attribute, confirm, four gauge bars, five PvP elements. A layout with too few children is logged
// and the page goes on with those it has, which is why later code tests its child pointers.
void KStatePage::InitWindow() {
    K_GUARD_BEGIN
    const int32_t count = m_vecChild.Count();
    if (count < kChildren)
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KStatePage::InitWindow() the layout gives %d of %d children\n",
                                            count, kChildren);
    int32_t cursor = 0;
    InitTipRange(cursor);
    // The cursor moves on even when the child is not a button. One wrong child therefore costs
    // only its own slot and does not shift the buttons behind it.
    auto button = [&]() -> KButtonBase* {
        if (cursor >= count) return nullptr;
        KWindowBase* w = m_vecChild[cursor++];
        if (w && w->IsKindOf(KRUNTIME_CLASS(KButtonBase))) return static_cast<KButtonBase*>(w);
        // The cursor has already advanced, so the child being reported is the one before it.
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KStatePage::InitWindow() child %d is not a button\n",
                                            cursor - 1);
        return nullptr;
    };
    for (int32_t i = 0; i < kAttributes; ++i) {
        m_apPlus[i] = button();
        m_apMinus[i] = button();
    }
    m_pConfirmBtn = button();
    for (int32_t g = 0; g < 4 && cursor < count; ++g) {
        // The page draws the bars itself in their gauge's colour; the
        // children's pass would draw them white.
        m_apGaugeBar[g] = m_vecChild[cursor++];
        if (m_apGaugeBar[g]) m_apGaugeBar[g]->ShowWindow(eShow_Hide, 0);
    }
    const bool pvp = SPvpHooks::PvpSwitchOn();
    for (int32_t e = 0; e < 5 && cursor < count; ++e) {
        m_apPvpElement[e] = m_vecChild[cursor++];
        // The elements are bound even with PvP off and merely hidden, so the pointers taken from
        // them below do not depend on the switch.
        if (m_apPvpElement[e] && !pvp) m_apPvpElement[e]->ShowWindow(eShow_Hide, 0);
    }
    // These three are second names for entries of the array: one is moved by RenderPrestige, the
    // other two are compared with the hovered window in QueryTipData.
    m_pPrestigeMarker = m_apPvpElement[1];
    m_pTip16331 = m_apPvpElement[2];
    m_pTip16330 = m_apPvpElement[3];
    // Must come last, since it sets the states of the buttons bound above. The 1 starts the page
    // with no pending points.
    UpdateRenderString(1);
    K_GUARD_END(u"KStatePage::InitWindow")
}

// Stores the price of the next point for each attribute. The price depends on invested plus
// pending points, so this has to run after every change to either one and before the buttons are
// refreshed.
void KStatePage::UpdateCostPoint() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kAttributes; ++i) {
        m_anCost[i] = CostOf(Invested(i) + m_anPending[i]);
        m_astrCost[i] = StateDecimal(m_anCost[i]);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KStatePage::UpdateCostPoint")
}

// Rebuilds every cached text from the player. A flag of 1 also drops the pending points and
// refills the working total from the remaining points; any other value keeps both, which is what a
// click needs.
void KStatePage::UpdateRenderString(int32_t flag) {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const bool online = g_bConnectToServer != 0;
    SConstSet base, total, bonus;
    if (online && player) {
        base = player->m_BaseConst;
        total = player->m_TotalConst;
        // The bonus is not delivered separately; it is the total less the base for each type. The
        // 16-bit types are subtracted as int and narrowed back.
        for (int32_t t = 0; t < SConstSet::kWideTypes; ++t) bonus.m_nValue[t] = total.m_nValue[t] - base.m_nValue[t];
        for (size_t t = 0; t < std::size(bonus.m_sValue); ++t)
            bonus.m_sValue[t] = int16_t(total.m_sValue[t] - base.m_sValue[t]);
        m_wRemainPoint = player->GetRemainConstPoint();
        m_Invested = player->GetInvestConstPoint();
    } else if (online) {
        // Connected but without a player: nothing can be spent, and the const sets keep their
        // default values.
        m_wRemainPoint = 0;
        m_Invested = SConstPoint{};
    } else {
        total = StateOfflineSample();
        m_wRemainPoint = 123;
        m_Invested = player ? player->GetInvestConstPoint() : SConstPoint{};
    }
    for (int32_t l = 0; l < kStatLines; ++l) {
        m_aShown[l] = SText{};
        m_aBase[l] = SText{};
        m_aBonus[l] = SText{};
    }
    // The remaining and invested points must have been read by now, because the working total and
    // the costs are computed from them.
    if (flag == 1) {
        m_wWorkingPoint = m_wRemainPoint;
        std::fill(std::begin(m_anPending), std::end(m_anPending), 0);
        UpdateCostPoint();
    }
    m_aShown[0].text = StateDecimal(m_wWorkingPoint);
    m_aBase[0].text = m_aShown[0].text;
    // Light green means nothing has been spent or refunded yet; any difference from the remaining
    // points turns the number to the modify colour.
    m_aShown[0].colour = m_aBase[0].colour = m_wWorkingPoint == m_wRemainPoint ? kLightGreen : m_dwModifyColour;
    SCareerBaseConst career;
    if (CCareerManager::Exists()) {
        // Career 1 supplies the base values when there is no connected player.
        const uint16_t id = online && player ? player->GetCareer() : uint16_t(1);
        CCareerManager::Instance()->GetBaseConst(career, id);
    }
    // Cleared before the loop because UpdateSingleConstInfo sets it again for any attribute with
    // pending points. The preview below relies on that result.
    m_bPreview = 0;
    for (int32_t i = 0; i < kAttributes; ++i) {
        const int32_t k = kDisplayConst[i];
        UpdateSingleConstInfo(i + 1, m_anPending[i], Invested(i) + career.awValue[k],
                              StateRaw(bonus, kDisplayBonusType[i]));
    }
    // Starting from a copy of the total means that, with nothing pending, every line compares
    // equal and keeps its normal colours.
    SConstSet preview = total;
    int32_t maxHp = 0, maxMp = 0;
    if (m_bPreview && player) {
        SConstPoint trial;
        for (int32_t i = 0; i < kAttributes; ++i) {
            const int32_t k = kDisplayConst[i];
            // The trial is invested plus pending plus career base, written in storage order. The
            // bonus is not part of it.
            ConstValue(trial, k) = int16_t(ConstValue(m_Invested, k) + m_anPending[i] + career.awValue[k]);
        }
        player->CalcPreviewConst(trial, preview, maxHp, maxMp);
    }
    // Maxima left at 0 mean no preview, and UpdateHpMp then uses the player's own values.
    UpdateHpMp(maxHp, maxMp);
    UpdateExp();
    FillStatLines(preview, total, base, bonus, 0);
    if (m_bPointReduction) {
        // One point back per reduction: with it taken, only its plus undoes it.
        int32_t taken = -1;
        for (int32_t i = 0; i < kAttributes; ++i)
            if (m_anPending[i] < 0) taken = i;
        // The taken point is found again from the pending counts, so a refresh arriving in the
        // middle of a reduction restores the matching button states.
        if (taken >= 0) PointReductionUIMinusFunction(taken);
        else PointReductionUIRefreshConstBtn();
    } else {
        RefreshConstBtn();
    }
    OnDirtyNotify();
    K_GUARD_END(u"KStatePage::UpdateRenderString")
}

// Bit n of skipped leaves stat line n untouched. The mask needs 64 bits because the last line is
// 32.
void KStatePage::FillStatLines(const SConstSet& preview, const SConstSet& total, const SConstSet& base,
                               const SConstSet& bonus, uint64_t skipped) {
    K_GUARD_BEGIN
    for (int32_t l = 0; l < 27; ++l) {
        if (skipped & (uint64_t(1) << (6 + l))) continue;
        const SStatLine& s = kStatLineTable[l];
        const int32_t p = StateRaw(preview, s.type), t = StateRaw(total, s.type), b = StateRaw(base, s.type), o = StateRaw(bonus, s.type);
        switch (s.scale) {
            case eScale_One: UpdateSingleInfo(6 + l, p, t, b, o, s.percent); break;
            case eScale_Eight: UpdateSingleInfo(6 + l, p * 8, t * 8, b * 8, o * 8, s.percent); break;
            // The four values are divided separately, so they need not add up: total 31, base 25
            // and bonus 6 show as 3, 2 and 0. A preview of 35 against a total of 31 gives 3 for
            // both and keeps the unchanged colours.
            case eScale_DivTen: UpdateSingleInfo(6 + l, p / 10, t / 10, b / 10, o / 10, s.percent); break;
            case eScale_Tenth:
                UpdateSingleInfo(6 + l, float(p) * 0.1f, float(t) * 0.1f, float(b) * 0.1f, float(o) * 0.1f, s.percent);
                break;
        }
    }
    K_GUARD_END(u"KStatePage::FillStatLines")
}

// The value passed in is invested plus career base. The shown text includes the bonus, the base
// text does not. With value 15, pending 2 and bonus 3, the page shows 20 while the tip gives 17
// and +3.
void KStatePage::UpdateSingleConstInfo(int32_t line, int32_t pending, int32_t value, int32_t bonus) {
    K_GUARD_BEGIN
    if (line < 1 || line > kAttributes) return;
    if (pending != 0) {
        // Tells UpdateRenderString that the derived stats need a preview as well.
        m_bPreview = 1;
        m_aShown[line] = {StateDecimal(value + pending + bonus), m_dwModifyColour};
        m_aBase[line] = {StateDecimal(value + pending), m_dwModifyColour};
    } else {
        m_aShown[line] = {StateDecimal(value + bonus), StateByBonus(bonus)};
        m_aBase[line] = {StateDecimal(value), kYellow};
    }
    m_aBonus[line].text = KBasicString();
    if (bonus > 0) m_aBonus[line].text.sprintf(u"+%d", bonus);
    else if (bonus < 0) m_aBonus[line].text.sprintf(u"%d", bonus);
    m_aBonus[line].colour = bonus > 0 ? kGreen : kRed;
    K_GUARD_END(u"KStatePage::UpdateSingleConstInfo")
}

// Preview differs from total only while pending points change the stat. Both texts then take the
// modify colour, and the bonus text is the same in either case.
void KStatePage::UpdateSingleInfo(int32_t line, int32_t preview, int32_t total, int32_t base, int32_t bonus,
                                  int32_t percent) {
    K_GUARD_BEGIN
    if (line < 0 || line >= kStatLines) return;
    if (preview == total) {
        m_aShown[line] = {StateDecimal(total), StateByBonus(bonus)};
        m_aBase[line] = {StateDecimal(base), kYellow};
    } else {
        m_aShown[line] = {StateDecimal(preview), m_dwModifyColour};
        // Moves the base by as much as the total would move, leaving the bonus as the gap: total
        // 50, base 40 and preview 56 give a base of 46.
        m_aBase[line] = {StateDecimal(preview + base - total), m_dwModifyColour};
    }
    m_aBonus[line].text = KBasicString();
    // A plus has to be written out, while a negative number brings its own sign. A zero bonus
    // leaves the text empty, so the colour set below is not seen then.
    if (bonus > 0) m_aBonus[line].text.sprintf(percent ? u"+%d%%" : u"+%d", bonus);
    else if (bonus < 0) m_aBonus[line].text.sprintf(percent ? u"%d%%" : u"%d", bonus);
    m_aBonus[line].colour = bonus > 0 ? kGreen : kRed;
    K_GUARD_END(u"KStatePage::UpdateSingleInfo")
}

// The version for values shown with one decimal. It follows the whole-number version, but formats
// with its own lambda.
void KStatePage::UpdateSingleInfo(int32_t line, float preview, float total, float base, float bonus,
                                  int32_t percent) {
    K_GUARD_BEGIN
    if (line < 0 || line >= kStatLines) return;
    auto decimal = [](float v) {
        KBasicString t;
        t.sprintf(u"%1.1f", double(v));
        return t;
    };
    // An exact float comparison works because equal raw values go through the same multiplication.
    // For the colour, a raw bonus of 5 becomes 0.5 and stays yellow, while 10 becomes 1.0 and
    // turns green.
    if (preview == total) {
        // Coloured by the bonus as the whole-number lines are, with their
        // steps at 0 and 1.
        m_aShown[line] = {decimal(total), bonus < 0.0f ? kRed : bonus < 1.0f ? kYellow : kGreen};
        m_aBase[line] = {decimal(base), kYellow};
    } else {
        m_aShown[line] = {decimal(preview), m_dwModifyColour};
        m_aBase[line] = {decimal(preview + base - total), m_dwModifyColour};
    }
    m_aBonus[line].text = KBasicString();
    if (bonus > 0.0f) m_aBonus[line].text.sprintf(percent ? u"+%1.1f%%" : u"+%1.1f", double(bonus));
    else if (bonus < 0.0f) m_aBonus[line].text.sprintf(percent ? u"-%1.1f%%" : u"-%1.1f", double(-bonus));
    m_aBonus[line].colour = bonus > 0.0f ? kGreen : kRed;
    K_GUARD_END(u"KStatePage::UpdateSingleInfo")
}

// Gauge slots 0 to 3 hold the current values of HP, MP, experience and job experience, and slots 4
// to 7 their maxima in the same order. This method fills the HP and MP slots, UpdateExp the
// others.
void KStatePage::UpdateHpMp(int32_t previewMaxHp, int32_t previewMaxMp) {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (g_bConnectToServer && player) {
        m_anGauge[0] = player->GetHP();
        // A preview of 0 or less means that none was computed. Otherwise the gauge already shows
        // the maximum the pending points would give.
        m_anGauge[4] = previewMaxHp > 0 ? previewMaxHp : player->GetMaxHP();
        m_anGauge[1] = player->GetMP();
        m_anGauge[5] = previewMaxMp > 0 ? previewMaxMp : player->GetMaxMP();
    } else {
        m_anGauge[0] = 10;
        m_anGauge[4] = 200;
        m_anGauge[1] = 300;
        m_anGauge[5] = 400;
    }
    for (int32_t g : {0, 1, 4, 5}) m_astrGauge[g] = StateDecimal(m_anGauge[g]);
    OnDirtyNotify();
    K_GUARD_END(u"KStatePage::UpdateHpMp")
}

void KStatePage::UpdateExp() {
    K_GUARD_BEGIN
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (g_bConnectToServer && player) {
        // The unsigned experience is held at 2147483647, as the experience
        // bar and its tips hold it, rather than printed as a negative sum.
        m_anGauge[2] = int32_t(std::min<uint32_t>(player->m_dwExp, INT32_MAX));
        m_anGauge[6] = player->m_nMaxExp;
        m_anGauge[3] = int32_t(std::min<uint32_t>(player->GetJobExp(), INT32_MAX));
        m_anGauge[7] = player->JobState().m_nMaxJobExp;
    } else {
        m_anGauge[2] = 600;
        m_anGauge[6] = 600;
        m_anGauge[3] = 500;
        m_anGauge[7] = 1000;
    }
    for (int32_t g : {2, 3, 6, 7}) m_astrGauge[g] = StateDecimal(m_anGauge[g]);
    for (int32_t e = 0; e < 2; ++e) {
        const int32_t current = m_anGauge[2 + e], maximum = m_anGauge[6 + e];
        // A maximum of 0 would be a division by zero, so it gets a fixed text. Otherwise 500 of
        // 1000 prints as 50.00%.
        if (maximum == 0) m_astrPercent[e] = KBasicString(u"0%");
        else m_astrPercent[e].sprintf(u"%3.2f%%", double(current) / double(maximum) * 100.0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KStatePage::UpdateExp")
}

// Sets the buttons for ordinary distribution. A plus needs enough working points for the next
// cost, and a minus needs a pending point, so points already invested cannot be taken back in this
// mode. Confirm opens as soon as any count is not zero.
void KStatePage::RefreshConstBtn() {
    K_GUARD_BEGIN
    bool any = false;
    for (int32_t i = 0; i < kAttributes; ++i) {
        StateSetButton(m_apPlus[i], m_wWorkingPoint >= m_anCost[i] ? eButtonState_Normal : eButtonState_Disabled);
        StateSetButton(m_apMinus[i], m_anPending[i] > 0 ? eButtonState_Normal : eButtonState_Disabled);
        any = any || m_anPending[i] != 0;
    }
    StateSetButton(m_pConfirmBtn, any ? eButtonState_Normal : eButtonState_Disabled);
    OnDirtyNotify();
    K_GUARD_END(u"KStatePage::RefreshConstBtn")
}

// Switches the page to reduction mode. From here on, UpdateRenderString and OnCommand take their
// reduction branches, until OnShowWindow clears the flag on hiding.
void KStatePage::ShowPointReductionUI() {
    K_GUARD_BEGIN
    m_bPointReduction = 1;
    PointReductionUIRefreshConstBtn();
    K_GUARD_END(u"KStatePage::ShowPointReductionUI")
}

// The waiting state of reduction mode: any minus may be chosen, and there is nothing yet to undo
// or confirm.
void KStatePage::PointReductionUIRefreshConstBtn() {
    K_GUARD_BEGIN
    StateSetButton(m_pConfirmBtn, eButtonState_Disabled);
    for (int32_t i = 0; i < kAttributes; ++i) {
        StateSetButton(m_apPlus[i], eButtonState_Disabled);
        StateSetButton(m_apMinus[i], eButtonState_Normal);
    }
    K_GUARD_END(u"KStatePage::PointReductionUIRefreshConstBtn")
}

// The state after one point was taken from the attribute at index: its plus undoes the choice,
// confirm sends it, and all minus buttons close so that no second point follows.
void KStatePage::PointReductionUIMinusFunction(int32_t index) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kAttributes; ++i) {
        StateSetButton(m_apPlus[i], i == index ? eButtonState_Normal : eButtonState_Disabled);
        StateSetButton(m_apMinus[i], eButtonState_Disabled);
    }
    StateSetButton(m_pConfirmBtn, eButtonState_Normal);
    K_GUARD_END(u"KStatePage::PointReductionUIMinusFunction")
}

// Undoing leads back to the waiting state whichever attribute it was, so the index is not used.
void KStatePage::PointReductionUIAddFunction(int32_t) { K_GUARD_BEGIN PointReductionUIRefreshConstBtn();  K_GUARD_END(u"KStatePage::PointReductionUIAddFunction") }

// The low half of the command is the event, the high half the button's role, and the low half of
// param the attribute. A handled click returns 0, anything else returns the command unchanged.
int KStatePage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != eCmd_LClick) return int(command);
    const int32_t sub = int32_t(command >> 16);
    const int32_t i = int32_t(param & 0xFFFF);
    // Confirm belongs to no attribute, so its param is not checked; for the others the index must
    // be valid before it reaches the arrays.
    if (sub != eSub_Confirm && (i < 0 || i >= kAttributes)) return int(command);
    // In reduction mode the button state is what limits the choice to one point, because the minus
    // branch itself checks only that the attribute stays at 0 or above. A missing button does not
    // count as disabled.
    auto disabled = [](KButtonBase* b) { return b && b->m_nButtonState == eButtonState_Disabled; };
    switch (sub) {
        case eSub_Plus:
            if (disabled(m_apPlus[i])) return 0;
            if (!m_bPointReduction) {
                if (m_wWorkingPoint < m_anCost[i]) return 0;
                // The price is taken before the pending count rises, since UpdateCostPoint then
                // replaces it with the cost of the following point.
                m_wWorkingPoint = uint16_t(m_wWorkingPoint - m_anCost[i]);
            } else {
                // Undoing the one point taken back gives back its refund.
                if (m_anPending[i] >= 0) return 0;
                // The stored cost is already that of the reduced level, the same amount the minus
                // click paid out. The floor at 0 keeps the unsigned total from wrapping.
                m_wWorkingPoint = uint16_t(std::max(0, int32_t(m_wWorkingPoint) - m_anCost[i]));
            }
            m_anPending[i] += 1;
            UpdateCostPoint();
            UpdateRenderString(0);
            if (m_bPointReduction) PointReductionUIAddFunction(i);
            else RefreshConstBtn();
            OnDirtyNotify();
            return 0;
        case eSub_Minus:
            if (disabled(m_apMinus[i])) return 0;
            if (!m_bPointReduction) {
                if (m_anPending[i] <= 0) return 0;
            } else if (Invested(i) + m_anPending[i] - 1 < 0) {
                return 0;
            }
            // The reverse order of a plus: the count falls first and the costs are recomputed, so
            // the refund below equals what the point at this level costs. Adding the old cost
            // would refund the price of the next point instead.
            m_anPending[i] -= 1;
            UpdateCostPoint();
            m_wWorkingPoint = uint16_t(m_wWorkingPoint + m_anCost[i]);
            UpdateRenderString(0);
            if (m_bPointReduction) PointReductionUIMinusFunction(i);
            else RefreshConstBtn();
            OnDirtyNotify();
            return 0;
        // Sends full totals rather than differences: 12 invested and 3 pending go out as 15, in
        // storage order and without the career base. The pending counts are not cleared here; that
        // happens at the next refresh with flag 1.
        case eSub_Confirm: {
            KPlayerBase* player = KPlayerBase::s_pMainPlayer;
            if (disabled(m_pConfirmBtn) || !player) return 0;
            uint16_t values[kAttributes] = {};
            SConstPoint points;
            for (int32_t d = 0; d < kAttributes; ++d) {
                const int32_t k = kDisplayConst[d];
                const int32_t v = std::max(0, ConstValue(m_Invested, k) + m_anPending[d]);
                values[k] = uint16_t(v);
                ConstValue(points, k) = int16_t(v);
            }
            if (m_bPointReduction) player->C2SReductionConst(points, m_wWorkingPoint);
            else player->C2SSetConst(values, m_wWorkingPoint);
            OnDirtyNotify();
            return 0;
        }
        default: return int(command);
    }
    K_GUARD_END(u"KStatePage::OnCommand")
}

// Showing the page in ordinary mode discards pending points and reloads from the player. In
// reduction mode the state set by ShowPointReductionUI is left alone.
int KStatePage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KPropertyPageBase::OnShowWindow(shown);
    if (shown) {
        if (!m_bPointReduction) {
            UpdateRenderString(1);
            KWindowBase* dialog = GetParentDialog();
            auto* minimap = KWindowManager::Exists()
                                ? KWindowManager::Instance()->FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind)
                                : nullptr;
            // The page can be shown while its dialog is still hidden, so the prompt is updated
            // only once the dialog itself is visible.
            if (minimap && dialog && !dialog->IsHidden()) minimap->UpdateLevelUpPrompt(0, 0);
        }
    } else if (m_bPointReduction) {
        // Hiding ends reduction mode, so the next showing takes the ordinary branch and resets the
        // counts. The message is sent only for a living player.
        m_bPointReduction = 0;
        KPlayerBase* player = KPlayerBase::s_pMainPlayer;
        if (player && !player->IsDead()) player->C2SIBUseResult(22, 41);
    }
    return rc;
    K_GUARD_END(u"KStatePage::OnShowWindow")
}

// Returns 0 with data pointing at the page's own tip buffer, or 1 when there is no tip. Every
// query clears that buffer, so a caller must not expect an earlier tip to survive. Indices 0 to 3
// are the gauges, 4 to 36 the stat lines, and 37 and 38 the prestige.
int KStatePage::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                             int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    m_TipData.ClearTipData();
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (index == -1) return 1;
    const KColor lightBlue = TipColor(kLightBlue), white = TipColor(kWhite);
    auto hand = [&]() {
        if (data) *data = &m_TipData;
        return 0;
    };
    if (index >= 0 && index <= 3) {
        m_TipData.AddNewLineTipString(uint32_t(kGaugeTipIds[index][0]), 100, 0, lightBlue, 0, 0);
        // Joins the current value and its maximum from the cached texts, for example "10 / 200".
        KBasicString run = m_astrGauge[index];
        run += u" / ";
        run += m_astrGauge[4 + index];
        m_TipData.AddTipString(run, 40, 0, TipColor(kYellow), 0, 0);
        m_TipData.AddNewLineTipString(uint32_t(kGaugeTipIds[index][1]), 290, 290, white, 1, 0);
        return hand();
    }
    if (index >= 4 && index <= 36) {
        const int32_t l = index - 4;
        m_TipData.AddNewLineTipString(uint32_t(m_anTipIds[l][0]), 100, 0, lightBlue, 0, 0);
        // The tip splits what the page shows as one number: the base first, then the bonus in its
        // own colour.
        m_TipData.AddTipString(m_aBase[l].text, 40, 0, TipColor(m_aBase[l].colour), 0, 0);
        m_TipData.AddTipString(m_aBonus[l].text, 40, 0, TipColor(m_aBonus[l].colour), 0, 0);
        if (l >= 1 && l <= 5 && !m_strCostFormat.IsEmpty()) {
            // The format is data: the checked formatter takes the cost by type.
            KBasicString cost;
            cost.sprintf(m_strCostFormat.c_str(), m_anCost[l - 1]);
            m_TipData.AddTipString(cost, KColor{255, 4, 230, 254}, 0, 0);
        }
        m_TipData.AddNewLineTipString(uint32_t(m_anTipIds[l][1]), 290, 290, white, 1, 0);
        return hand();
    }
    if (index == 37 || index == 38) {
        if (!SPvpHooks::PvpSwitchOn()) return 1;
        KPlayerBase* player = KPlayerBase::s_pMainPlayer;
        // Without a player the prestige counts as 0, which is shown in green like any value that
        // is not negative.
        const int16_t prestige = player ? player->GetPVPInfo() : 0;
        m_TipData.AddNewLineTipString(uint32_t(14354), 100, 0, lightBlue, 0, 0);
        m_TipData.AddTipString(StateDecimal(prestige), 40, 0, TipColor(prestige >= 0 ? kGreen : kRed), 0, 0);
        const KBasicString title = SPvpPrestigeHooks::StageTitle(prestige);
        if (!title.IsEmpty()) {
            KBasicString line = StateUIText(14355);
            line += title;
            m_TipData.AddNewLineTipString(line, white, 0, 0);
        }
        return hand();
    }
    if (index >= 100 && index <= 108) {
        m_TipData.AddTipString(StateUIText(kPictureTips[index - 100]), white, 0, 0);
        return hand();
    }
    // These two elements are recognised by window pointer and not by number, and only for an index
    // that none of the ranges above has answered.
    if (index >= 0 && hovered && hovered == m_pTip16331) {
        m_TipData.AddNewLineTipString(uint32_t(16331), 290, 290, white, 1, 0);
        return hand();
    }
    if (index >= 0 && hovered && hovered == m_pTip16330) {
        m_TipData.AddNewLineTipString(uint32_t(16330), 290, 290, white, 1, 0);
        return hand();
    }
    return 1;
    K_GUARD_END(u"KStatePage::QueryTipData")
}

KColor KStatePage::GaugeColour(int32_t gauge, uint8_t alpha) {
    K_GUARD_BEGIN
    // HP, MP, experience, job experience.
    static constexpr uint8_t kRgb[4][3] = {{255, 55, 55}, {26, 68, 255}, {142, 49, 254}, {66, 209, 254}};
    // An unknown gauge number falls back to the HP colour rather than reading past the table.
    const int32_t g = gauge >= 0 && gauge < 4 ? gauge : 0;
    return KColor{alpha, kRgb[g][0], kRgb[g][1], kRgb[g][2]};
    K_GUARD_END(u"KStatePage::GaugeColour")
}

// The page's own drawing happens only in mode 1 with a renderer, while the base class pass runs in
// every mode and comes last, so the children lie on top. A hidden page skips both.
void KStatePage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const int32_t x0 = origin.x + m_nX, y0 = origin.y + m_nY;
    if (mode == 1 && renderer) {
        const uint8_t alpha = GetAlphaLevel(0);
        const KSystemConfig* config = KSystemConfig::Instance();
        // The width is measured at size 14, the size used for drawing; if the two differed, the
        // right edges would no longer line up.
        auto right = [&](const KBasicString& text, int32_t x, int32_t y, const KColor& colour) {
            const int32_t w = int32_t(renderer->CalcTextWidth(text.c_str(), 14, 0));
            renderer->DrawText(x - w, y, text.c_str(), &colour, int32_t(0), 1, 14);
        };
        auto left = [&](const KBasicString& text, int32_t x, int32_t y, const KColor& colour) {
            renderer->DrawText(x, y, text.c_str(), &colour, int32_t(0), 1, 14);
        };
        // The page's own picture first, over its parent's area (the
        // character window's rectangle: origin is the window's place), so
        // that a page gives the whole window its backdrop; the tabs, the
        // close button and the caption are drawn after the pages.
        if (m_pSpellTile && m_pSpellTile->Count() > 0) {
            const SCutPicData* own = m_pSpellTile->AccessCutPic(0);
            const int32_t w = m_pParent ? m_pParent->m_nWidth : m_nWidth, h = m_pParent ? m_pParent->m_nHeight : m_nHeight;
            const float px = m_pParent ? float(origin.x) : float(x0), py = m_pParent ? float(origin.y) : float(y0);
            if (own && !own->m_strPicName.IsEmpty())
                m_pSpellTile->DrawSpellTile(0, px, py, float(w), float(h), 1.0f, 1.0f, 0, KColor{alpha, 255, 255, 255}, 1,
                                            -1, 1);
        }
        RenderPotentialLevels(x0, y0, alpha);
        const KColor white = StateWithAlpha(kWhite, alpha);
        const bool pvp = SPvpHooks::PvpSwitchOn();
        for (int32_t g = 0; g < 4; ++g) {
            // The four gauge rows are 15 apart, at 9, 24, 39 and 54 below the page's top. The
            // first two print current and maximum, the others a percentage.
            const int32_t y = y0 + 15 * g + 9;
            if (g < 2) {
                left(m_astrGauge[g], x0 + 88, y, white);
                left(KBasicString(u"/"), x0 + 132, y, white);
                right(m_astrGauge[4 + g], x0 + 180, y, white);
            } else {
                right(m_astrPercent[g - 2], x0 + 180, y, white);
            }
            KWindowBase* bar = m_apGaugeBar[g];
            if (!bar) continue;
            // With PvP on, the two experience bars are reduced to nothing; RenderPrestige writes
            // its number at the height of the third row.
            if (pvp && g >= 2) {
                bar->m_nWidth = 0;
                continue;
            }
            const int32_t current = m_anGauge[g], maximum = m_anGauge[4 + g];
            // A full bar is 162 wide, and a value above its maximum is held there. Otherwise the
            // product is formed in 64 bits, since large experience values times 162 would overflow
            // 32. 300 of 400 gives 121, with the fraction dropped.
            if (current > maximum) bar->m_nWidth = 162;
            else if (current > 0 && maximum > 0) bar->m_nWidth = int32_t(int64_t(current) * 162 / maximum);
            else bar->m_nWidth = 0;
            if (bar->m_nWidth > 0 && bar->m_pSpellTile)
                // The bars keep their own opaque colours; only the texts take
                // the page's alpha.
                bar->m_pSpellTile->DrawSpellTile(float(x0 + 201), float(y0 + 15 * g + 10), float(bar->m_nWidth),
                                                 float(bar->m_nHeight), 1.0f, 1.0f, 0, GaugeColour(g, 255), 1, -1, 1);
        }
        if (pvp) RenderPrestige(x0, y0, alpha);
        const KColor costColour{alpha, 4, 230, 254};
        for (int32_t l = 0; l < kStatLines; ++l) {
            KWindowBase* range = m_apTipRange[4 + l];
            if (!range) continue;
            // The tip range doubles as the anchor of its line: the text ends at the range's right
            // edge, so moving the range in the layout moves the number too.
            const int32_t rx = x0 + range->m_nX + range->m_nWidth, ry = y0 + range->m_nY;
            if (l >= 1 && l <= 5) {
                right(m_astrCost[l - 1], rx, ry, costColour);
                // On attribute lines the right edge is taken by the cost, so the value starts at a
                // fixed offset from the page instead.
                left(m_aShown[l].text, x0 + (config->m_nRegionNo == 6 ? 88 : 45), ry, TipColor(m_aShown[l].colour));
            } else {
                right(m_aShown[l].text, rx, ry, TipColor(m_aShown[l].colour));
                if (l >= 16) left(KBasicString(kStatLineTable[l - 6].suffix), rx, ry, TipColor(kWhite));
            }
        }
    }
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KStatePage::RenderWindow")
}

// Here x is the right edge of the text. It fetches the renderer itself, so the render helpers need
// not pass one along.
void KStatePage::DrawRightAligned(const KBasicString& text, int32_t x, int32_t y, const KColor& colour) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const int32_t w = int32_t(renderer->CalcTextWidth(text.c_str(), 14, 0));
    renderer->DrawText(x - w, y, text.c_str(), &colour, int32_t(0), 1, 14);
    K_GUARD_END(u"KStatePage::DrawRightAligned")
}

// Reads the three levels straight from the player at every draw instead of from the cached texts.
// They keep the colour's own alpha and do not fade with the page.
void KStatePage::RenderPotentialLevels(int32_t x0, int32_t y0, uint8_t alpha) {
    K_GUARD_BEGIN
    (void)alpha;
    const KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return;
    const int32_t levelX = x0 + (KSystemConfig::Instance()->IsEnglishRegion() ? 180 : 158);
    const KColor lightGreen = TipColor(kLightGreen);
    DrawRightAligned(StateDecimal(player->m_byHPPotentialLev), levelX, y0 + 116, lightGreen);
    DrawRightAligned(StateDecimal(player->m_byMPPotentialLev), levelX, y0 + 136, lightGreen);
    DrawRightAligned(StateDecimal(player->m_byGeneralPotentialLev), levelX, y0 + 156, lightGreen);
    K_GUARD_END(u"KStatePage::RenderPotentialLevels")
}

void KStatePage::RenderPrestige(int32_t x0, int32_t y0, uint8_t alpha) {
    K_GUARD_BEGIN
    const KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return;
    const int32_t prestige = player->GetPVPInfo();
    DrawRightAligned(StateDecimal(prestige), x0 + 363, y0 + 39, StateWithAlpha(prestige >= 0 ? kGreen : kRed, alpha));
    if (m_pPrestigeMarker) {
        // Maps prestige from -10000 to 10000 onto a track 124 wide that starts at 214: -10000
        // gives 214, 0 gives 276 and 10000 gives 338.
        const int32_t x = (prestige + 10000) * 124 / 20000 + 214;
        // This runs at every draw, so the marker is moved only when its position has changed.
        if (m_pPrestigeMarker->m_nX != x) m_pPrestigeMarker->MoveToX(x, 0);
    }
    K_GUARD_END(u"KStatePage::RenderPrestige")
}
