// KOrvanEquipIdentifyDlg (items/KOrvanEquipIdentifyDlg.h): the two
// identify texts and the frames that scroll them.
#include <cmath>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "items/ItemMergeManager.h"
#include "base/ItemRecords.h"
#include "items/KOrvanEquipIdentifyDlg.h"
#include "skills/ConstSet.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"

// Fills two text frames for one piece of equipment: its present attribute lines, and the ranges
// those values can take after identifying. UpdateEqupAddonString clears both frames, gathers the
// item's values into one SConstSet and hands that set to two generators, each of which builds a
// single string. Each string goes to its frame as one paragraph. Both generators visit the
// attribute rows in the same order and through the same filter. Each frame keeps a position and a
// range that its editor and scroll bar follow, so InitWindow has to find those children before
// text can appear.
IMPLEMENT_KRUNTIME_CLASS(KSubEquipFrameBase, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSubNowEquipFrame, KSubEquipFrameBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSubAfterEquipFrame, KSubEquipFrameBase, 0)

void KSubEquipFrameBase::class_PropertiesSetup() {}
void KSubNowEquipFrame::class_PropertiesSetup() {}
void KSubAfterEquipFrame::class_PropertiesSetup() {}

// ---- frames ----

void KSubEquipFrameBase::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // Children are found by position: 0 is the editor, 1 the scroll bar. A missing child or one of
    // another type leaves a null pointer, which the methods below check before use.
    m_pEditor = n > 0 ? dynamic_cast<KRichEditorBase*>(m_vecChild[0]) : nullptr;
    m_pScrollBar = n > 1 ? dynamic_cast<KScrollBar*>(m_vecChild[1]) : nullptr;
    K_GUARD_END(u"KSubEquipFrameBase::InitWindow")
}

void KSubEquipFrameBase::AddMessage(const KBasicString& text, const KColor& color) {
    K_GUARD_BEGIN
    if (!m_pEditor) return;
    m_pEditor->AddParagraph(text, color, 0, 1);
    // The range is the number of lines that don't fit, counted after the paragraph is added. If
    // kShownRows were 10, 25 lines would give 15, and 4 lines would give -6, raised to 0.
    m_nRange = m_pEditor->GetLineCount() - kShownRows;
    if (m_nRange < 0) m_nRange = 0;
    // New text is shown from the top, so the stored position, the bar and the editor all go back
    // to 0 together.
    m_nPosition = 0;
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(m_nRange);
        m_pScrollBar->SetPosition(0);
    }
    m_pEditor->SetCurrentPos(0);
    K_GUARD_END(u"KSubEquipFrameBase::AddMessage")
}

void KSubEquipFrameBase::ClearMessage() {
    K_GUARD_BEGIN
    if (m_pEditor) m_pEditor->ClearData(1);
    m_nRange = m_nPosition = 0;
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(0);
        m_pScrollBar->SetPosition(0);
    }
    K_GUARD_END(u"KSubEquipFrameBase::ClearMessage")
}

// Stores the position as given, without clamping it to m_nRange; OnMouseWheel clamps before it
// calls here.
void KSubEquipFrameBase::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nPosition = position;
    if (m_pEditor) m_pEditor->SetCurrentPos(position);
    K_GUARD_END(u"KSubEquipFrameBase::OnScrollBarNotify")
}

int KSubEquipFrameBase::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0) return 1;
    // One event moves one line whatever the size of delta; a negative delta moves towards the end
    // of the text.
    int32_t position = m_nPosition + (delta < 0 ? 1 : -1);
    if (position > m_nRange) position = m_nRange;
    if (position < 0) position = 0;
    if (m_pScrollBar) m_pScrollBar->SetPosition(position);
    // Called directly so that the editor and m_nPosition move even when the frame has no scroll
    // bar.
    OnScrollBarNotify(position);
    return 1;
    K_GUARD_END(u"KSubEquipFrameBase::OnMouseWheel")
}

// ---- texts ----

namespace {

// Gives an empty string when the string manager doesn't exist, so callers can join the result
// without a check.
KBasicString T(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

// The format must hold exactly one floating-point conversion, since value is passed on as a
// double.
KBasicString Number(const char16_t* format, double value) {
    KBasicString out;
    out.sprintf(format, value);
    return out;
}
KBasicString Int(int64_t value) {
    KBasicString out;
    out.sprintf(u"%lld", static_cast<long long>(value));
    return out;
}

// The walk order of the attribute lines: rows 0, 1, 6-10, 2-5, then 11-87.
std::vector<int32_t> WalkRows() {
    // These eleven rows are fixed, so the token table must have at least eleven entries. Both
    // generators use this order, which keeps their attribute lines in the same sequence.
    std::vector<int32_t> rows = {0, 1, 6, 7, 8, 9, 10, 2, 3, 4, 5};
    for (int32_t k = 11; k < CItemMergeManager::kAdditiveTokenCount; ++k) rows.push_back(k);
    return rows;
}

// The value is in tenths of a percent: 125 is written as "12.5%".
KBasicString Unit2(int32_t value) {
    return Number(value < 0 ? u"%2.1f0%%" : u"%2.1f%%", double(value) / 10.0);
}

// A row is shown only if the equipment record itself grants the type and the item manager marks it
// as identifiable. The test looks at base, not at the item's current value, so a current value of
// 0 still gets a line.
bool Filtered(const SConstSet& base, int32_t type) {
    return base.GetValue(type) != 0 && CItemManager::Exists() && CItemManager::Instance()->IsIdentifyTheAttribute(type);
}

// The item's record, and its equipment record's own addons gathered as a
// set; false when the item or either record is missing.
bool EquipRecords(const CCompItemData* item, const SITEMATTR*& attr, SConstSet& base) {
    const SEQUIPMENTATTR* record = nullptr;
    // The manager calls report success with 0. The order matters: item is tested before it is
    // read, and each pointer is tested only after the call that fills it.
    if (!item || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(item->GetItemID(), attr) != 0 || !attr ||
        CItemManager::Instance()->GetEquipmentData(item->GetItemID(), record) != 0 || !record)
        return false;
    for (const SADDONDATA& pair : record->vecAddOn) {
        const std::pair<int32_t, int32_t> one(int32_t(pair.unType), pair.nValue);
        SConstSet::AddAdditiveList(base, &one, 1);
    }
    return true;
}

}  // namespace

void KOrvanEquipIdentifyDlg::UpdateEqupAddonString() {
    K_GUARD_BEGIN
    if (!m_pNowFrame || !m_pAfterFrame) return;
    // Clearing comes before the remaining checks, so an early return leaves empty frames instead
    // of the previous item's text.
    m_pNowFrame->ClearMessage();
    m_pAfterFrame->ClearMessage();
    if (m_oOriginEquip.unItemID == 0) return;
    // With this switch on, only source kinds 1 and 2 get texts; with it off, the source kind isn't
    // looked at.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED) && m_oEquipDrag.m_wSourceKind != 2 &&
        m_oEquipDrag.m_wSourceKind != 1)
        return;
    const CCompItemData* item = EquipInstance();
    const SEQUIPMENTATTR* record = nullptr;
    if (!item || !CItemManager::Exists() || CItemManager::Instance()->GetEquipmentData(item->GetItemID(), record) != 0 ||
        !record)
        return;
    SConstSet now;
    // The slots don't map in numeric order: slot 1 goes to type 4 and slot 2 to type 3. The
    // generators read types 2 and 4 as attack values, so swapping the pairs would mix up the
    // lines.
    const std::pair<int32_t, int32_t> values[] = {{2, item->GetEquipInfo_AdditiveValue(0)},
                                                  {4, item->GetEquipInfo_AdditiveValue(1)},
                                                  {3, item->GetEquipInfo_AdditiveValue(2)},
                                                  {5, item->GetEquipInfo_AdditiveValue(3)}};
    SConstSet::AddAdditiveList(now, values, 4);
    // The item's own additive entries join the same set, one pair at a time; an entry that can't
    // be read is skipped and the rest still count.
    for (int32_t i = 0; i < item->GetEquipInfo_AdditiveDataCount(); ++i) {
        const SEQUIPADDITIVE* entry = nullptr;
        if (item->GetEquipInfo_AdditiveData(i, &entry) != 0 || !entry) continue;
        const std::pair<int32_t, int32_t> pair(int32_t(entry->dwAttr), int32_t(entry->dwValue));
        SConstSet::AddAdditiveList(now, &pair, 1);
    }
    const KColor white{255, 255, 255, 255};
    KBasicString text;
    GenEquipNowAddonString(text, item, now, 1);
    m_pNowFrame->AddMessage(text, white);
    // The generators append to text, so it must be emptied here or the second frame would repeat
    // the first one's lines.
    text = KBasicString();
    GenEquipAfterAddonString(text, item, now, 1);
    m_pAfterFrame->AddMessage(text, white);
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::UpdateEqupAddonString")
}

void KOrvanEquipIdentifyDlg::GenEquipNowAddonString(KBasicString& text, const CCompItemData* item, const SConstSet& v,
                                                    int32_t breaks) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    SConstSet base;
    if (!EquipRecords(item, attr, base)) return;
    const KBasicString br(breaks == 1 ? u"\\n" : u"");
    if (attr->wClassify < 16 && (v.GetValue(47) || v.GetValue(48))) {
        const struct {
            uint32_t name;
            int32_t attack, spread;
        } lines[] = {{14356, 2, 47}, {14357, 4, 48}};
        for (const auto& l : lines) {
            // The spread is in thousandths and half of it goes to each side. Attack 100 with
            // spread 250 gives s = 0.125, so 87.5 and 112.5, which the integer cast cuts to "87 -
            // 112".
            const double s = v.GetValue(l.spread) * 0.5 / 1000.0, a = v.GetValue(l.attack);
            text += T(19137) + T(l.name) + KBasicString(u" ") + Int(int64_t((1.0 - s) * a)) + KBasicString(u" - ") +
                    Int(int64_t((1.0 + s) * a)) + br;
        }
    }
    // One non-zero value is enough to print both lines, so the other may read "+0".
    if (attr->IsEquipClass109To113() && (v.GetValue(3) || v.GetValue(5))) {
        text += T(19137) + T(14358) + KBasicString(u"+") + Int(v.GetValue(3)) + br;
        text += T(19137) + T(14359) + KBasicString(u"+") + Int(v.GetValue(5)) + br;
    }
    if (CSysFunctionManager::IsSwitchOn(FO_EQUIPIDENTIFYNPC) && item->GetEquipInfo_AdditiveValue(4) != 0)
        text += T(19137) + T(19136) + KBasicString(u" ") + Int(item->GetEquipInfo_AdditiveValue(4)) + br;
    const SAdditiveToken* tokens = CItemMergeManager::AdditiveTokens();
    for (const int32_t row : WalkRows()) {
        const int32_t type = tokens[row].nType;
        if (!Filtered(base, type)) continue;
        int32_t unit = 0;
        // A failed unit lookup ends the whole walk, not just this row; the lines already in text
        // are kept and still shown by the caller.
        if (CItemManager::GetItemAdditiveUnit(type, unit, 1) != 0) return;
        if (unit == 3) continue;
        const int32_t value = v.GetValue(type);
        KBasicString line = T(19137) + T(uint32_t(tokens[row].nStringID));
        // Only positive values need a sign added, as negative ones bring their own minus and 0 is
        // written bare.
        if (value > 0) line += u"+";
        if (unit == 0) line += Int(value);
        else if (unit == 1) line += Int(value) + KBasicString(u"%");
        else if (unit == 2) line += Unit2(value);
        else continue;
        text += line + br;
    }
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::GenEquipNowAddonString")
}

void KOrvanEquipIdentifyDlg::GenEquipAfterAddonString(KBasicString& text, const CCompItemData* item, const SConstSet& v,
                                                      int32_t breaks) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    SConstSet base;
    if (!EquipRecords(item, attr, base)) return;
    const KBasicString br(breaks == 1 ? u"\\n" : u"");
    const int32_t card = CardLevel();
    // Asks the item for the low and high bounds of one value. Card levels 1 to 3 use the quality
    // card variant; any other level uses the plain one.
    const auto range = [&](int32_t type, int32_t value, int32_t& low, int32_t& high) {
        if (card >= 1 && card <= 3)
            item->GetEquipCapRangeValueByIdentifyQualityCard(uint32_t(type), value, low, high, card);
        else
            item->GetEquipCapRangeValue(uint32_t(type), value, low, high);
    };
    const auto plus = [](int32_t value) { return KBasicString(value > 0 ? u"+" : u""); };
    // "+low(+pL%) - +high(+pH%)" with each value written by `show`.
    const auto spread = [&](int32_t low, int32_t high, const KBasicString& lowText, const KBasicString& highText) {
        return plus(low) + lowText + KBasicString(u"(") + plus(m_nRangePercentLow) + Int(m_nRangePercentLow) +
               KBasicString(u"%) - ") + plus(high) + highText + KBasicString(u"(+") + Int(m_nRangePercentHigh) +
               KBasicString(u"%)");
    };
    if (attr->wClassify < 16 && (v.GetValue(47) || v.GetValue(48))) {
        const struct {
            uint32_t name;
            int32_t attack, spread;
        } lines[] = {{14356, 2, 47}, {14357, 4, 48}};
        for (const auto& l : lines) {
            int32_t lowA = 0, highA = 0, lowS = 0, highS = 0;
            range(l.attack, v.GetValue(l.attack), lowA, highA);
            range(l.spread, v.GetValue(l.spread), lowS, highS);
            const double s = v.GetValue(l.spread) * 0.5 / 1000.0, a = v.GetValue(l.attack);
            const float nowMin = float((1.0 - s) * a), nowMax = float((1.0 + s) * a);
            // Both ends use highS, the upper bound of the spread. With lowA 80, highA 120 and
            // highS 500 the factor is 0.25, giving 60 and 150. Against a present 87.5 and 112.5
            // the line reads "60.00(-31.43%) - 150.00(+33.33%)".
            const float newMin = float((1.0 - highS * 0.5 / 1000.0) * lowA);
            const float newMax = float((1.0 + highS * 0.5 / 1000.0) * highA);
            // Percentage change from the present value. A present value of 0 or less gives "0.0",
            // which avoids dividing by zero; the caller adds the plus sign.
            const auto change = [](float now, float next) {
                return now > 0.0f ? Number(u"%.2f", double((next - now) / now * 100.0f)) : KBasicString(u"0.0");
            };
            text += T(l.name) + br + Number(u"%.2f", double(newMin)) + KBasicString(u"(") +
                    KBasicString(newMin - nowMin >= 0.0f ? u"+" : u"") + change(nowMin, newMin) + KBasicString(u"%) - ") +
                    Number(u"%.2f", double(newMax)) + KBasicString(u"(") +
                    KBasicString(newMax - nowMax >= 0.0f ? u"+" : u"") + change(nowMax, newMax) + KBasicString(u"%)") + br;
        }
    }
    if (attr->IsEquipClass109To113() && (v.GetValue(3) || v.GetValue(5))) {
        const struct {
            uint32_t name;
            int32_t value;
        } lines[] = {{14358, v.GetValue(3)}, {14359, v.GetValue(5)}};
        for (const auto& l : lines) {
            int32_t low = 0, high = 0;
            range(3, l.value, low, high);
            text += T(l.name) + T(19138) + br + spread(low, high, Int(low), Int(high)) + br;
        }
    }
    if (CSysFunctionManager::IsSwitchOn(FO_EQUIPIDENTIFYNPC)) {
        int32_t low = 0, high = 0;
        item->GetEquipCapRangeValue_CanPunchHold(item->GetEquipInfo_AdditiveValue(4), low, high);
        // The line depends on the upper bound alone: a low of 0 is still printed, a high of 0
        // drops the line. The card level plays no part in this range.
        if (high != 0) text += T(19136) + T(19138) + KBasicString(u" ") + Int(low) + KBasicString(u" - ") + Int(high) + br;
    }
    const SAdditiveToken* tokens = CItemMergeManager::AdditiveTokens();
    for (const int32_t row : WalkRows()) {
        const int32_t type = tokens[row].nType;
        if (!Filtered(base, type)) continue;
        int32_t unit = 0;
        if (CItemManager::GetItemAdditiveUnit(type, unit, 1) != 0) return;
        // Rows with unit 3 or above are dropped before their bounds are asked for.
        if (unit == 3 || unit > 3) continue;
        int32_t low = 0, high = 0;
        range(type, v.GetValue(type), low, high);
        KBasicString line = T(uint32_t(tokens[row].nStringID)) + T(19138);
        if (unit == 0) line += spread(low, high, Int(low), Int(high));
        else if (unit == 1) line += spread(low, high, Int(low) + KBasicString(u"%"), Int(high) + KBasicString(u"%"));
        else line += spread(low, high, Unit2(low), Unit2(high));
        text += line + br;
    }
    K_GUARD_END(u"KOrvanEquipIdentifyDlg::GenEquipAfterAddonString")
}
