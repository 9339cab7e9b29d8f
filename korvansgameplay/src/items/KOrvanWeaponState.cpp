// The weapon state panel (items/KOrvanGrowWeaponDlg.h): a grow weapon's
// stars, talent points, level, attack ranges, attributes, skill icons and
// state line, laid out in a scrollable column.
#include <algorithm>

#include "items/KOrvanGrowWeaponDlg.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "render/KRenderInterface.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/TipDialogKind.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanWeaponState, KWindowBase, 0)

namespace WeaponStatePanel {

constexpr int32_t kLogCategory = 13;

KBasicString UIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

}  // namespace WeaponStatePanel

KOrvanWeaponState::KOrvanWeaponState() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
KOrvanWeaponState::~KOrvanWeaponState() noexcept = default;

void KOrvanWeaponState::class_PropertiesSetup() {}

void KOrvanWeaponState::Destroy() {
    K_GUARD_BEGIN
    ClearWeaponState();
    KWindowBase::Destroy();
    K_GUARD_END(u"KOrvanWeaponState::Destroy")
}

void KOrvanWeaponState::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    m_pEditor = n > 0 ? dynamic_cast<KRichEditorBase*>(m_vecChild[0]) : nullptr;
    m_pScrollBar = n > 1 ? dynamic_cast<KScrollBarBase*>(m_vecChild[1]) : nullptr;
    m_strElementCaption = WeaponStatePanel::UIText(6659);
    m_strGrowCaption = WeaponStatePanel::UIText(6660);
    K_GUARD_END(u"KOrvanWeaponState::InitWindow")
}

int32_t KOrvanWeaponState::IconsPerRow(int32_t width) { K_GUARD_BEGIN return std::max(1, (width - kRowMargin) / kIconCell);  K_GUARD_END(u"KOrvanWeaponState::IconsPerRow") }

int32_t KOrvanWeaponState::ContentHeight(int32_t editorHeight, int32_t elementSkills, int32_t growSkills,
                                         bool stateLine, int32_t width) {
    K_GUARD_BEGIN
    int32_t total = editorHeight > 0 ? editorHeight + 10 : 5;
    const int32_t perRow = IconsPerRow(width);
    for (int32_t entries : {elementSkills, growSkills})
        if (entries > 0) total += 23 + kIconStep * ((entries + perRow - 1) / perRow) + 5;
    if (stateLine) total += 23;
    return total + 10;
    K_GUARD_END(u"KOrvanWeaponState::ContentHeight")
}

int32_t KOrvanWeaponState::TalentPoints(int32_t values) {
    K_GUARD_BEGIN
    const int32_t first = std::min(values, 6);
    return 5 * first + 9 * std::max(0, values - 6);
    K_GUARD_END(u"KOrvanWeaponState::TalentPoints")
}

KBasicString KOrvanWeaponState::TalentSum(const KVector<uint16_t>& values) {
    K_GUARD_BEGIN
    KBasicString out;
    if (values.Count() == 0) return out;
    int32_t sum = 0;
    for (int32_t k = 0; k < values.Count(); ++k) {
        KBasicString part;
        part.sprintf(k == 0 ? u"%d" : u"+%d", int32_t(values[k]));
        out += part;
        sum += values[k];
    }
    KBasicString tail;
    tail.sprintf(u"=%d", sum);
    out += tail;
    return out;
    K_GUARD_END(u"KOrvanWeaponState::TalentSum")
}

void KOrvanWeaponState::FreeIcons(KVector<SSkillIcon>& list) {
    K_GUARD_BEGIN
    for (int32_t k = 0; k < list.Count(); ++k)
        if (list[k].pIcon) DelClientWindow(list[k].pIcon);
    list.Resize(0);
    K_GUARD_END(u"KOrvanWeaponState::FreeIcons")
}

void KOrvanWeaponState::ClearWeaponState() {
    K_GUARD_BEGIN
    if (m_pEditor) m_pEditor->ClearData(1);
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(0);
        m_pScrollBar->SetPosition(0);
    }
    m_wTalentPoints = 0;
    m_byLev = 0;
    m_nScrollOffset = 0;
    std::fill(std::begin(m_anValue), std::end(m_anValue), 0);
    m_wState = 0;
    m_byStar = kEmpty;
    m_vecTalentValue.Resize(0);
    m_strStateLine = KBasicString();
    FreeIcons(m_vecElementSkill);
    FreeIcons(m_vecGrowSkill);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanWeaponState::ClearWeaponState")
}

bool KOrvanWeaponState::AddSkill(KVector<SSkillIcon>& list, uint32_t skillId, uint32_t level, bool grow) {
    K_GUARD_BEGIN
    if (!CSkillManager::Exists()) return false;
    const SSkillAttr* skill = CSkillManager::Instance()->GetSkillData(uint16_t(skillId), uint8_t(level));
    if (!skill) return false;
    SSkillIcon entry;
    entry.unSkillID = skill->wSkillID;
    entry.unSkillLev = skill->byLev;
    auto* icon = dynamic_cast<KAcceleratePicture*>(AddClientWindow(u"KAcceleratePicture", 0, 0, 32, 32, 0, 1));
    if (icon) {
        // The icon draws its level count (and answers drags) as an icon of
        // the dialog the panel sits in.
        if (auto* root = dynamic_cast<KDialogBase*>(GetRootParentDialog())) icon->m_nDialogKind = root->GetDialogKind();
        icon->SetInitData(3, skill->wSkillID, 0, 0, skill->strIconName);
        icon->SetShowCount(uint16_t(skill->byLev));
        icon->SetSubID(uint8_t(grow ? 32 + list.Count() : list.Count()));
        icon->ShowWindow(eShow_Hide, 0);
    }
    entry.pIcon = icon;
    list.PushBack(entry);
    return true;
    K_GUARD_END(u"KOrvanWeaponState::AddSkill")
}

void KOrvanWeaponState::AddElementSkill(uint32_t skillId, uint32_t level) { K_GUARD_BEGIN AddSkill(m_vecElementSkill, skillId, level, false);  K_GUARD_END(u"KOrvanWeaponState::AddElementSkill") }
void KOrvanWeaponState::AddGrowWeaponSkill(uint32_t skillId, uint32_t level) { K_GUARD_BEGIN AddSkill(m_vecGrowSkill, skillId, level, true);  K_GUARD_END(u"KOrvanWeaponState::AddGrowWeaponSkill") }

void KOrvanWeaponState::SetData(const KOrvanWeaponState& other) {
    K_GUARD_BEGIN
    if (&other == this) return;
    ClearWeaponState();
    m_byStar = other.m_byStar;
    m_wTalentPoints = other.m_wTalentPoints;
    m_vecTalentValue = other.m_vecTalentValue;
    m_byLev = other.m_byLev;
    std::copy(std::begin(other.m_anValue), std::end(other.m_anValue), std::begin(m_anValue));
    for (int32_t k = 0; k < other.m_vecElementSkill.Count(); ++k)
        AddElementSkill(other.m_vecElementSkill[k].unSkillID, other.m_vecElementSkill[k].unSkillLev);
    for (int32_t k = 0; k < other.m_vecGrowSkill.Count(); ++k)
        AddGrowWeaponSkill(other.m_vecGrowSkill[k].unSkillID, other.m_vecGrowSkill[k].unSkillLev);
    m_wState = other.m_wState;
    RefreshUI();
    K_GUARD_END(u"KOrvanWeaponState::SetData")
}

bool KOrvanWeaponState::FillFromWeapon(const CCompItemData& item) {
    K_GUARD_BEGIN
    ClearWeaponState();
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(item.GetItemID(), attr) != 0 || !attr)
        return false;
    const SGROWWEAPONDATA* grow = item.pGrowWeapon;
    if (!grow) return false;
    m_byStar = grow->arrbyGrowAttr[0];
    m_wTalentPoints = uint16_t(TalentPoints(grow->vecbyGrowValue.Count()));
    for (int32_t k = 0; k < grow->vecbyGrowValue.Count(); ++k) m_vecTalentValue.PushBack(grow->vecbyGrowValue[k]);
    m_byLev = grow->byLev;
    int32_t s47 = 0, s48 = 0;
    if (item.pEquipInfo)
        for (const SEQUIPADDITIVE& entry : item.pEquipInfo->vecAdditive) {
            if (entry.dwAttr == 47) s47 = int32_t(entry.dwValue);
            if (entry.dwAttr == 48) s48 = int32_t(entry.dwValue);
        }
    KOrvanTipReferenceData::CalcGrowDamageRange(grow->GetPhyAtk(), s47, m_anValue[ePhyMin], m_anValue[ePhyMax]);
    KOrvanTipReferenceData::CalcGrowDamageRange(grow->GetMagAtk(), s48, m_anValue[eMagMin], m_anValue[eMagMax]);
    for (const SGROWPAIR& pair : grow->vecoGrowPair1) {
        switch (pair.dwType) {
        case 11: m_anValue[eAttr11] = int32_t(pair.dwValue); break;
        case 12: m_anValue[eAttr12] = int32_t(pair.dwValue); break;
        case 13: m_anValue[eAttr13] = int32_t(pair.dwValue); break;
        case 14: m_anValue[eAttr14] = int32_t(pair.dwValue); break;
        case 15: m_anValue[eAttr15] = int32_t(pair.dwValue); break;
        default: break;
        }
    }
    // A talent the tables do not know, or one that grants no skill state,
    // adds no icon; the panel logs it once per talent.
    auto skillsOf = [this](const KVector<uint16_t>& talents, bool growList) {
        for (int32_t k = 0; k < talents.Count(); ++k) {
            const uint16_t id = talents[k];
            const STalentData* talent = CTalentManager::Exists() ? CTalentManager::Instance()->GetTalentData(id) : nullptr;
            if (!talent) {
                CLogManager::Instance()->LogMessage(LOG_NOTICE, WeaponStatePanel::kLogCategory,
                                                    u"KOrvanWeaponState: the weapon names talent %d, not in the talent table\n",
                                                    int32_t(id));
                continue;
            }
            if (talent->byCol8 != 21) continue;
            const SStateData* state = CStateManager::Exists() ? CStateManager::Instance()->GetStateData(talent->wCol9) : nullptr;
            if (!state || state->wStateFuncType != 25 || state->vecFuncParam.Count() < 2) continue;
            const uint32_t skill = uint32_t(state->vecFuncParam[0]);
            const uint32_t level = uint32_t(state->vecFuncParam[1]) & 0xFFu;
            if (growList)
                AddGrowWeaponSkill(skill, level);
            else
                AddElementSkill(skill, level);
        }
    };
    skillsOf(grow->vecwTalentID, false);
    skillsOf(grow->vecoTalent_Rank, true);
    m_wState = grow->arrbyGrowAttr[1];
    return true;
    K_GUARD_END(u"KOrvanWeaponState::FillFromWeapon")
}

void KOrvanWeaponState::RefreshUI() {
    K_GUARD_BEGIN
    using WeaponStatePanel::UIText;
    if (m_pEditor) m_pEditor->ClearData(1);
    m_strStateLine = KBasicString();
    if (IsEmpty()) {
        CalcTotalHeight();
        return;
    }
    const KBasicString br(u"\\n");
    KBasicString first;
    const int32_t marks = m_byLev > 100 ? 9 : 5;
    for (int32_t i = 0; i < marks; ++i) first += UIText(i < m_byStar ? 6653 : 6652);
    KBasicString points;
    points.sprintf(u"%d", int32_t(m_wTalentPoints));
    first += KBasicString(u" ") + UIText(6654) + points + br;
    if (m_vecTalentValue.Count() > 0) first += UIText(6655) + TalentSum(m_vecTalentValue);
    KBasicString second, level, phys, mag;
    level.sprintf(u"%d", int32_t(m_byLev));
    phys.sprintf(UIText(6657).c_str(), m_anValue[ePhyMin], m_anValue[ePhyMax]);
    mag.sprintf(UIText(6658).c_str(), m_anValue[eMagMin], m_anValue[eMagMax]);
    second = UIText(6656) + level + br + phys + br + mag;
    KBasicString third;
    const struct {
        int32_t id;
        int32_t value;
    } attrs[] = {{6001, m_anValue[eAttr11]}, {6002, m_anValue[eAttr14]}, {6004, m_anValue[eAttr12]},
                 {6003, m_anValue[eAttr13]}, {6005, m_anValue[eAttr15]}};
    for (size_t k = 0; k < std::size(attrs); ++k) {
        KBasicString value;
        value.sprintf(u"+%d", attrs[k].value);
        if (k) third += br;
        third += UIText(attrs[k].id) + value;
    }
    m_strStateLine.sprintf(UIText(6661).c_str(), int32_t(m_wState));
    if (m_pEditor) {
        m_pEditor->m_byShowRows = 50;
        m_pEditor->AddParagraph(first, KColor{255, 236, 105, 65}, 0, 1);
        m_pEditor->AddParagraph(second, KColor{255, 255, 255, 255}, 0, 1);
        m_pEditor->AddParagraph(third, KColor{255, 150, 150, 255}, 0, 1);
        const int32_t lines = m_pEditor->GetLineCount();
        m_pEditor->m_nHeight = kLineHeight * lines;
        m_pEditor->m_byShowRows = uint8_t(std::min(lines, 255));
    }
    CalcTotalHeight();
    K_GUARD_END(u"KOrvanWeaponState::RefreshUI")
}

void KOrvanWeaponState::CalcTotalHeight() {
    K_GUARD_BEGIN
    m_nTotalHeight = 0;
    if (!m_pParent) return;
    const int32_t editor = m_pEditor && m_pEditor->GetLineCount() > 0 ? m_pEditor->m_nHeight : 0;
    m_nTotalHeight = ContentHeight(editor, m_vecElementSkill.Count(), m_vecGrowSkill.Count(), !m_strStateLine.IsEmpty(),
                                   m_nWidth);
    if (m_pScrollBar) {
        const int32_t over = m_nTotalHeight - m_nHeight;
        m_pScrollBar->SetRange(over > 0 ? (over + kLineHeight - 1) / kLineHeight : 0);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanWeaponState::CalcTotalHeight")
}

int32_t KOrvanWeaponState::LayoutRow(KVector<SSkillIcon>& list, const KBasicString& caption, const KColor& colour,
                                     int32_t y, const KPoint* abs, uint8_t alpha) {
    K_GUARD_BEGIN
    if (list.Count() == 0) return y;
    KRenderInterface* renderer = g_KRenderInterface;
    if (abs && renderer && y >= 0 && y + kLineHeight <= m_nHeight) {
        const KColor shown{alpha, colour.r, colour.g, colour.b};
        renderer->DrawText(abs->x + 8, abs->y + y, caption.c_str(), &shown, 0, 1, 14);
    }
    y += 23;
    int32_t x = 8;
    for (int32_t k = 0; k < list.Count(); ++k) {
        if (x + kIconCell > m_nWidth - kRowMargin) {
            x = 8;
            y += kIconStep;
        }
        if (KAcceleratePicture* icon = list[k].pIcon) {
            icon->MoveTo(x, y, 0);
            icon->ShowWindow(y >= 0 && y + kIconStep <= m_nHeight ? eShow_Show : eShow_Hide, 0);
        }
        x += kIconStep;
    }
    return y + 43;
    K_GUARD_END(u"KOrvanWeaponState::LayoutRow")
}

void KOrvanWeaponState::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || !m_pParent) return;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    int32_t y = 5 - m_nScrollOffset;
    if (m_pEditor && m_pEditor->GetLineCount() > 0) {
        m_pEditor->MoveToY(y, 0);
        y += m_pEditor->m_nHeight + 5;
    }
    y = LayoutRow(m_vecElementSkill, m_strElementCaption, KColor{255, 255, 241, 0}, y, &abs, alpha);
    y = LayoutRow(m_vecGrowSkill, m_strGrowCaption, KColor{255, 230, 0, 18}, y, &abs, alpha);
    if (!m_strStateLine.IsEmpty() && g_KRenderInterface && y >= 0 && y + kLineHeight <= m_nHeight) {
        const KColor white{alpha, 255, 255, 255};
        g_KRenderInterface->DrawText(abs.x + 8, abs.y + y, m_strStateLine.c_str(), &white, 0, 1, 14);
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanWeaponState::RenderWindow")
}

int KOrvanWeaponState::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (!m_pScrollBar) return 1;
    const int32_t position = CItemOperationCycle::WheelLine(m_pScrollBar->GetPosition(), delta, m_pScrollBar->m_nRange);
    m_pScrollBar->SetPosition(position);
    OnScrollBarNotify(position);
    return 1;
    K_GUARD_END(u"KOrvanWeaponState::OnMouseWheel")
}

void KOrvanWeaponState::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nScrollOffset = position * kLineHeight;
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanWeaponState::OnScrollBarNotify")
}

int KOrvanWeaponState::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                    int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    m_pTip->Clear();
    NoteTipDialogKind(hovered);
    if (index < 0) return 1;
    const SSkillIcon* entry = nullptr;
    if (index < 32 && index < m_vecElementSkill.Count()) entry = &m_vecElementSkill[index];
    if (index >= 32 && index - 32 < m_vecGrowSkill.Count()) entry = &m_vecGrowSkill[index - 32];
    if (!entry || !CSkillManager::Exists()) return 1;
    const SSkillAttr* skill = CSkillManager::Instance()->GetSkillData(uint16_t(entry->unSkillID), uint8_t(entry->unSkillLev));
    if (!skill) return 1;
    m_pTip->GenerateSkillTipData(skill, 0, 0);
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanWeaponState::QueryTipData")
}
