// KOrvanPetInfoDlg: the pet information window.
#include "pets/KOrvanPetInfoDlg.h"

#include <algorithm>
#include <cmath>

#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pets/KPetInfoPage.h"
#include "pets/PetList.h"
#include "pets/PetManager.h"
#include "pets/PetMessages.h"
#include "render/KRenderInterface.h"
#include "skills/SkillManager.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KScrollBar.h"
#include "ui/KSimpleLabel.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"
#include "world/NPCManager.h"

// Shows the details of one pet taken from an SPetBlock: figures, bars, skills, attributes and a
// turning model. ToggleFromBlock is the way in; it loads the doll, copies the block into m_pPet
// and shows the window. From then on labels, bars and tips read that copy, and while it is null
// the window blanks its texts. UpdateRenderString sets the child labels and skill slots,
// RenderCachedContent draws bars and attribute texts into the cache, and RenderOverCache puts the
// doll and the quality text on top. The doll has its own loaded flag, which every showing clears.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetInfoDlg, KDialogBase, 0)

void KOrvanPetInfoDlg::class_PropertiesSetup() {}

namespace {

// Without a window manager the text stays empty.
KBasicString InfoUIString(int32_t id) {
    KBasicString out;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &out);
    return out;
}

KBasicString InfoNumber(int64_t value) {
    KBasicString out;
    out.sprintf(u"%lld", static_cast<long long>(value));
    return out;
}

// The width is 0 while there is no renderer; labels placed in that state start right at their
// column. Size 14 is also the size the attribute texts are drawn with.
int32_t InfoTextWidth(const KBasicString& text) {
    return g_KRenderInterface ? int32_t(g_KRenderInterface->CalcTextWidth(text.c_str(), 14, 0)) : 0;
}

}  // namespace

KOrvanPetInfoDlg* KOrvanPetInfoDlg::Find() {
    return KWindowManager::Find<KOrvanPetInfoDlg>(kKind);
}

void KOrvanPetInfoDlg::Destroy() {
    K_GUARD_BEGIN
    m_Doll.Destroy();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanPetInfoDlg::Destroy")
}

// Binds the controls by their position in the layout, hides those that the window draws itself or
// does not use, and adjusts the picture and positions for the extended form. It ends with a first
// text update and the creation of the doll.
void KOrvanPetInfoDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    // A position past the end gives null, and the users of these members test for that, so a
    // layout with too few children gives a warning and gaps instead of a bad read.
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pCloseBtn = dynamic_cast<KButtonBase*>(child(0));
    m_pNameLabel = child(1);
    m_apTurnBtn[0] = dynamic_cast<KButtonBase*>(child(3));
    m_apTurnBtn[1] = dynamic_cast<KButtonBase*>(child(4));
    // Their click (OnCommand), inside them or not, stops the turn.
    for (int32_t i = 0; i < 2; ++i)
        if (m_apTurnBtn[i]) {
            // The two buttons get neighbouring params, kTurnParam and kTurnParam + 1, the pair
            // OnCommand looks for.
            m_apTurnBtn[i]->m_nParam = kTurnParam + i;
            ClickOnEveryRelease(m_apTurnBtn[i]);
        }
    m_pTypeLabel = child(14);
    m_pHPLabel = child(16);
    m_pHPBar = child(17);
    m_pMPLabel = child(19);
    m_pMPBar = child(20);
    m_pExpLabel = child(22);
    m_pExpBar = child(23);
    m_pLevelLabel = child(25);
    m_pFamiliarLabel = child(27);
    m_pFamiliarBar = child(28);
    m_pHungerLabel = child(30);
    m_pHungerBar = child(31);
    m_pStepLabel = child(33);
    // Six children in a row, 35 to 40. The slot number is also the skill's index in vecSkill, and
    // QueryTipData reaches the same slots through tip indexes 20 to 25.
    for (int32_t i = 0; i < 6; ++i) m_apSkillSlot[i] = child(35 + i);
    // The order of this table is the attribute order: entry k marks where RenderCachedContent
    // draws attribute k. Swapping two numbers would swap the places of two texts.
    static constexpr int32_t kAnchors[8] = {44, 47, 50, 53, 57, 60, 63, 66};
    for (int32_t i = 0; i < 8; ++i) m_apAttrAnchor[i] = child(kAnchors[i]);
    // Every second child from 70 on, so 70, 72 and so forth up to 80.
    for (int32_t i = 0; i < 6; ++i) m_apElementLabel[i] = child(70 + 2 * i);
    if (count < kChildren)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetInfoDlg::InitWindow() the layout gives %d of %d children\n",
                                            count, kChildren);
    m_pScrollBar = dynamic_cast<KScrollBarBase*>(child(11));
    m_pSkillListBtn = dynamic_cast<KTextButton*>(child(12));
    for (int32_t hidden : {2, 6, 7, 8, 9, 10, 11, 12, 41})
        if (KWindowBase* w = child(hidden)) w->ShowWindow(eShow_Hide, 0);
    // The bars are drawn by the window in the page's colours.
    for (KWindowBase* bar : {m_pHPBar, m_pMPBar, m_pExpBar, m_pFamiliarBar, m_pHungerBar})
        if (bar) bar->ShowWindow(eShow_Hide, 0);
    // The step label takes its place from child 32, even in the extended form, where that child
    // itself is hidden.
    if (m_pStepLabel)
        if (KWindowBase* place = child(32)) m_pStepLabel->MoveToX(place->m_nX + 100, 0);
    const bool ext = CSysFunctionManager::IsSwitchOn(FO_ENABLEEXTNEWGAMEUI);
    if (m_pSpellTile) m_pSpellTile->CutPicSetName(0, KBasicString(ext ? kExtBackPicture : kBackPicture));
    // The children the layout's form does not show (an initializer list
    // chosen by ?: would outlive its numbers).
    static constexpr int32_t kHiddenInExt[] = {26, 29, 32};
    static constexpr int32_t kHiddenInClassic[] = {81, 82, 83};
    // Exactly one of the two lists is applied, so the children that belong to the other form
    // disappear.
    for (int32_t hidden : ext ? kHiddenInExt : kHiddenInClassic)
        if (KWindowBase* w = child(hidden)) w->ShowWindow(eShow_Hide, 0);
    if (ext)
        for (KWindowBase* slot : m_apSkillSlot)
            if (slot) slot->MoveToX(slot->m_nX + 100, 0);
    UpdateRenderString();
    CreateNPCDoll();
    K_GUARD_END(u"KOrvanPetInfoDlg::InitWindow")
}

// Sets the size, the place and the drawing options first and creates the doll last, so that they
// are in place when Create runs.
void KOrvanPetInfoDlg::CreateNPCDoll() {
    K_GUARD_BEGIN
    m_Doll.m_nTargetWidth = KPetInfoPage::kDollWidth;
    m_Doll.m_nTargetHeight = KPetInfoPage::kDollHeight;
    m_Doll.m_nDrawX = kDollX;
    m_Doll.m_nDrawY = kDollY;
    // The page's doll: drawn at its yaw, with the model's one material.
    m_Doll.m_nDrawnTurn = 0;
    m_Doll.m_nMaterials = 1;
    m_Doll.Create();
    K_GUARD_END(u"KOrvanPetInfoDlg::CreateNPCDoll")
}

void KOrvanPetInfoDlg::RenderNPCDoll(const KPoint& at) {
    K_GUARD_BEGIN
    m_Doll.Render(at, GetAlphaLevel(0));
    K_GUARD_END(u"KOrvanPetInfoDlg::RenderNPCDoll")
}

// Copies the block field by field into m_pPet and then refreshes the window. The object is made on
// the first call and reused afterwards, so no pointer into the block is kept for the skills, the
// name or the attributes.
void KOrvanPetInfoDlg::RefreshUI(const SPetBlock& b) {
    K_GUARD_BEGIN
    if (!m_pPet) m_pPet = std::make_unique<SPetAttrInfo>();
    SPetAttrInfo& pet = *m_pPet;
    pet.qwPetID = b.qwPetID;
    pet.byLevel = b.byLevel;
    pet.byGrade = b.byGrade;
    pet.byNameChanged = b.byNameChanged;
    pet.wKindID = b.wKindID;
    pet.wHunger = b.wHunger;
    pet.wFamiliar = b.wFamiliar;
    pet.nSkillSlot = b.bySkillSlot;
    pet.byPotentialLev = b.byStep;
    pet.dwExp = b.dwExp;
    pet.nCurHP = b.nCurHP;
    pet.nCurMP = b.nCurMP;
    pet.fQuality = b.fQuality;
    for (int32_t i = 0; i < 8; ++i) pet.awFeedLev[i] = b.awFeedLev[i];
    for (int32_t i = 0; i < 12; ++i) pet.asFurther[i] = b.asFurther[i];
    pet.nLastPlayMinute = b.nLastPlayMinute;
    pet.nLastCuddleMinute = b.nLastCuddleMinute;
    for (int32_t i = 0; i < 30; ++i) pet.AttrFloat(i) = b.afAttr[i];
    pet.nState = 1;
    // The pet object is reused, and push_back only appends; without this the skills of the pet
    // shown before would stay in front.
    pet.ClearSkillList();
    // The count comes with the block, so it is limited to kMaxSkills before it drives the loop; a
    // larger number loses the skills beyond the limit.
    const int32_t skills = std::min<int32_t>(b.bySkillCount, SPetAttrInfo::kMaxSkills);
    for (int32_t i = 0; i < skills; ++i) pet.vecSkill.push_back({b.adwSkillID[i], b.abySkillLev[i]});
    // A name of 1 to 16 units is taken, none empties it; a longer one is
    // refused with a line.
    if (b.byNameLen == 0) {
        for (char16_t& c : pet.szName) c = 0;
        pet.byNameLen = 0;
    } else if (b.byNameLen > SPetAttrInfo::kNameUnits) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KOrvanPetInfoDlg::RefreshUI() name length %d refused\n",
                                            int32_t(b.byNameLen));
    } else {
        pet.SetName(std::u16string_view(b.szName, b.byNameLen));
    }
    // For a kind and level the pet table knows, UpdateRenderString sets this label again. For an
    // unknown one it returns early, and the name written here is what remains.
    if (m_pNameLabel) m_pNameLabel->SetStaticText(pet.Name(), 0);
    RefreshUI();
    K_GUARD_END(u"KOrvanPetInfoDlg::RefreshUI")
}

void KOrvanPetInfoDlg::RefreshUI() {
    K_GUARD_BEGIN
    UpdateRenderString();
    UpdateAllBtnState();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetInfoDlg::RefreshUI")
}

void KOrvanPetInfoDlg::UpdateAllBtnState() {
    K_GUARD_BEGIN
    if (m_pSkillListBtn) m_pSkillListBtn->SetButtonDefaultState(eButtonState_Disabled);
    K_GUARD_END(u"KOrvanPetInfoDlg::UpdateAllBtnState")
}

// Fills the labels and skill slots from m_pPet. Without a pet it blanks them; with a pet whose
// kind and level are not in the table it returns and leaves the earlier contents in place.
void KOrvanPetInfoDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    if (!m_pPet) {
        for (KWindowBase* label : {m_pNameLabel, m_pTypeLabel, m_pHPLabel, m_pMPLabel, m_pExpLabel, m_pLevelLabel,
                                   m_pFamiliarLabel, m_pHungerLabel, m_pStepLabel})
            if (label) label->SetStaticText(KBasicString(), 0);
        for (KWindowBase* anchor : m_apAttrAnchor)
            if (anchor) anchor->SetStaticText(KBasicString(), 0);
        for (KWindowBase* label : m_apElementLabel)
            if (label) label->SetStaticText(KBasicString(), 0);
        for (KWindowBase* slot : m_apSkillSlot)
            if (slot) slot->ShowWindow(eShow_Hide, 0);
        return;
    }
    const SPetAttrInfo& pet = *m_pPet;
    const CPetManager* pets = CPetManager::Exists() ? CPetManager::Instance() : nullptr;
    if (!pets || !pets->GetPetInfoByPetID(pet.wKindID, pet.byLevel)) return;
    if (m_pNameLabel) {
        // A name length of 0 means the pet has no name of its own, and the default name is shown.
        m_pNameLabel->SetStaticText(pet.byNameLen != 0 ? pet.Name() : pet.strDefaultName, 0);
        const float q = pet.fQuality;
        // The quality bands include their lower bound: 1.0 is already green, 1.1 falls in the
        // light blue band and 1.15 in the top one. The top band alone depends on the pet rank
        // switch.
        const KColor colour = q < 1.0f    ? KColor{255, 255, 255, 255}
                              : q < 1.1f  ? KColor{255, 0, 255, 0}
                              : q < 1.15f ? KColor{255, 150, 150, 255}
                              : CSysFunctionManager::IsSwitchOn(FO_ENABLEPETRANK) ? KColor{255, 192, 0, 192}
                                                                                   : KColor{255, 255, 0, 255};
        // A simple label has a font colour of its own; any other kind of child gets the colour
        // through the SetStaticText overload that takes one.
        if (auto* label = dynamic_cast<KSimpleLabel*>(m_pNameLabel))
            label->SetFontColor(colour);
        else
            m_pNameLabel->SetStaticText(colour, 0);
    }
    static constexpr int32_t kTypeText[5] = {13737, 13735, 13736, 13777, 13737};
    const int32_t mainType = pets->GetPetMainType(pet.wKindID);
    // The main type is tested against the table's five entries before it is used as an index; a
    // type outside 0 to 4 asks for string 0.
    if (m_pTypeLabel) m_pTypeLabel->SetStaticText(InfoUIString(mainType >= 0 && mainType <= 4 ? kTypeText[mainType] : 0), 0);
    // Lines up the labels at the slash rather than at their left edge: the label moves left by the
    // width of the value and slash, so the maximum begins at the column. If "80/" is 24 wide and
    // the column is 200, the label starts at 176 and the number after the slash at 200.
    auto place = [](KWindowBase* label, const KBasicString& text, int32_t column, const KBasicString& first) {
        if (!label) return;
        label->SetStaticText(text, 0);
        label->MoveToX(column - InfoTextWidth(first), 0);
    };
    auto pool = [&](KWindowBase* label, int32_t value, float maximumAttr) {
        // The maximum is a float attribute and loses its fraction for display: with 120.9 a value
        // of 80 reads 80/120. The value shown is never above the maximum.
        const int64_t maximum = int64_t(std::trunc(double(maximumAttr)));
        KBasicString text = InfoNumber(std::min<int64_t>(maximum, value));
        text += KBasicString(u"/");
        text += InfoNumber(maximum);
        KBasicString first = InfoNumber(value);
        first += KBasicString(u"/");
        place(label, text, kLeftColumnX, first);
    };
    // Attribute entries 8 and 9 are the maxima of the two pools; the bars in RenderCachedContent
    // use the same entries.
    pool(m_pHPLabel, pet.nCurHP, pet.afAttrValue[8]);
    pool(m_pMPLabel, pet.nCurMP, pet.afAttrValue[9]);
    {
        KBasicString text = InfoNumber(pet.dwExp);
        text += KBasicString(u"/");
        text += InfoNumber(pets->GetLevMaxGetExp(pet.byLevel));
        KBasicString first = InfoNumber(pet.dwExp);
        first += KBasicString(u"/");
        place(m_pExpLabel, text, kLeftColumnX, first);
    }
    if (m_pLevelLabel) m_pLevelLabel->SetStaticText(InfoNumber(pet.byLevel), 0);
    // For values on the fixed scale of 10000, which the short bars are measured against too.
    auto outOf = [&](KWindowBase* label, int32_t value) {
        KBasicString text = InfoNumber(value);
        text += KBasicString(u"/10000");
        KBasicString first = InfoNumber(value);
        first += KBasicString(u"/");
        place(label, text, kRightColumnX, first);
    };
    outOf(m_pFamiliarLabel, pet.wFamiliar);
    outOf(m_pHungerLabel, pet.wHunger);
    if (m_pStepLabel) {
        KBasicString step = InfoNumber(pet.byPotentialLev);
        step += KBasicString(u"/10");
        m_pStepLabel->SetStaticText(step, 0);
    }
    // The slots are hidden before any is filled, so a pet with fewer skills does not show those of
    // the one before.
    for (KWindowBase* slot : m_apSkillSlot)
        if (slot) slot->ShowWindow(eShow_Hide, 0);
    CSkillManager* skills = CSkillManager::Exists() ? CSkillManager::Instance() : nullptr;
    for (size_t i = 0; i < pet.vecSkill.size() && i < 6; ++i) {
        const SPetSkillEntry& entry = pet.vecSkill[i];
        SSkillAttr* skill = skills ? skills->GetSkillData(uint16_t(entry.dwSkillID), entry.byLevel) : nullptr;
        auto* slot = dynamic_cast<KAcceleratePicture*>(m_apSkillSlot[i]);
        // A skill without data, or a child of another type, leaves its own slot hidden; the later
        // skills keep their places and do not move up.
        if (!skill || !slot) continue;
        slot->SetInitData(3, entry.dwSkillID, 0, entry.byLevel, skill->strIconName);
        slot->SetShowCount(entry.byLevel);
        slot->ShowWindow(eShow_Show, 0);
    }
    for (KWindowBase* label : m_apElementLabel)
        if (label) label->SetStaticText(KBasicString(u"0/0"), 0);
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEPETRANK)) {
        const float q = pet.fQuality;
        // Uses the same limits as the name colour above, and with the switch on the top colour is
        // the same as well. RenderOverCache draws the result later, so a change to the bands has
        // to be made in both places.
        m_strQuality = InfoUIString(q < 1.0f ? 13773 : q < 1.1f ? 13774 : q < 1.15f ? 13775 : 13776);
        m_QualityColour = q < 1.0f    ? KColor{255, 255, 255, 255}
                          : q < 1.1f  ? KColor{255, 0, 255, 0}
                          : q < 1.15f ? KColor{255, 150, 150, 255}
                                      : KColor{255, 192, 0, 192};
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetInfoDlg::UpdateRenderString")
}

// Dresses the doll in the model of the block's pet kind. It does nothing when that kind is already
// loaded, so repeated calls are cheap; another kind, or OnShowWindow having cleared the flag,
// makes it load again.
void KOrvanPetInfoDlg::LoadNPCDoll(const SPetBlock& block) {
    K_GUARD_BEGIN
    if (block.wKindID != m_wDollNpcID) m_bDollLoaded = 0;
    if (m_bDollLoaded) return;
    SNPCData* npc = nullptr;
    if (!CNPCManager::Exists() || CNPCManager::Instance()->GetNPCData(block.wKindID, npc) != 0 || !npc) {
        // The loaded flag is still 0 on this way out, so RenderOverCache draws no doll and the
        // next call tries again.
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"KOrvanPetInfoDlg::LoadNPCDoll() no NPC data for %d\n",
                                            int32_t(block.wKindID));
        return;
    }
    m_Doll.m_nYaw = 0;
    m_Doll.Wear(KMCBookDoll::ModelOf(*npc), block.wKindID, 1);
    m_wDollNpcID = block.wKindID;
    m_bDollLoaded = 1;
    const SPetLevelData* kind =
        CPetManager::Exists() ? CPetManager::Instance()->GetPetInfoByPetID(block.wKindID, block.byLevel) : nullptr;
    // A zero in afDisplay[3] means that the table row sets no camera; both camera values are then
    // left alone, including the height in afDisplay[2].
    if (kind && kind->afDisplay[3] != 0.0f) {
        m_Doll.m_fCameraHeight = kind->afDisplay[2];
        m_Doll.m_fCameraX = kind->afDisplay[3];
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetInfoDlg::LoadNPCDoll")
}

void KOrvanPetInfoDlg::ToggleFromBlock(const SPetBlock& block) {
    K_GUARD_BEGIN
    KOrvanPetInfoDlg* window = Find();
    if (!window) return;
    // A visible window is hidden whatever pet the block describes; showing another pet takes a
    // second call.
    if (window->IsVisible()) {
        window->ShowWindow(eShow_Hide, 0);
        return;
    }
    window->LoadNPCDoll(block);
    // The block is copied before the window is shown, because OnShowWindow refreshes the texts
    // from m_pPet and would otherwise show the previous pet first.
    window->RefreshUI(block);
    window->ShowWindow(eShow_Show, 0);
    window->LoadNPCDoll(block);  // showing clears the doll
    if (KWindowManager::Exists()) KWindowManager::Instance()->LockDialog(kKind, 1, 1, 0x80);
    K_GUARD_END(u"KOrvanPetInfoDlg::ToggleFromBlock")
}

int KOrvanPetInfoDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        // Makes the next LoadNPCDoll load the model again even for the same kind. Until that call
        // RenderOverCache draws neither doll nor quality text.
        m_bDollLoaded = 0;
        if (m_pSkillListBtn) {
            SStaticText caption;
            caption.m_strText = InfoUIString(kSkillListCaption);
            caption.m_strOriginal = caption.m_strText;
            m_pSkillListBtn->SetTxt(caption, 4, 4);
        }
        // The refresh below hides the slots itself, but not for a pet missing from the table,
        // where it returns early; hiding them here covers that case.
        for (KWindowBase* slot : m_apSkillSlot)
            if (slot) slot->ShowWindow(eShow_Hide, 0);
        RefreshUI();
    }
    return result;
    K_GUARD_END(u"KOrvanPetInfoDlg::OnShowWindow")
}

int KOrvanPetInfoDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) == eCmd_LClick && (param == kTurnParam || param == kTurnParam + 1)) {
        m_Doll.m_byRotateMode = 0;
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanPetInfoDlg::OnCommand")
}

void KOrvanPetInfoDlg::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nTopIndex = std::max(0, position);
    UpdateRenderString();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetInfoDlg::OnScrollBarNotify")
}

// A zero delta is not handled; any other returns 1 whether or not the bar moved. The scroll
// handler runs only if WheelScrollBar reports true.
int KOrvanPetInfoDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (delta == 0) return 0;
    if (pet_list::WheelScrollBar(m_pScrollBar, delta)) OnScrollBarNotify(m_pScrollBar->GetPosition());
    return 1;
    K_GUARD_END(u"KOrvanPetInfoDlg::OnMouseWheel")
}

void KOrvanPetInfoDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseBtn && m_pCloseBtn->m_nButtonState == eButtonState_Disabled) return;
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanPetInfoDlg::OnCancel")
}

void KOrvanPetInfoDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    // A hidden window ticks nothing, its children included.
    if (IsHidden()) return;
    // With no window manager the cursor is put at -1, -1, a stand-off position outside the
    // screen's positive coordinates.
    const KPoint cursor = KWindowManager::Exists() ? KWindowManager::Instance()->m_ptCursor : KPoint{-1, -1};
    KPetInfoPage::TickDoll(m_Doll, elapsed, m_apTurnBtn[0], m_apTurnBtn[1], cursor);
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanPetInfoDlg::TickWindow")
}

// Draws what has no child of its own to draw it: the five bars, the pictures of empty skill slots
// and the eight attribute texts. Without a pet nothing is drawn. Child coordinates are used as
// they are, with no window origin added.
void KOrvanPetInfoDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    if (!m_pPet) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const uint8_t alpha = GetAlphaLevel(0);
    const SPetAttrInfo& pet = *m_pPet;
    const CPetManager* pets = CPetManager::Exists() ? CPetManager::Instance() : nullptr;
    const bool kind = pets && pets->GetPetInfoByPetID(pet.wKindID, pet.byLevel);
    auto width = [](KWindowBase* bar, int32_t w) {
        if (bar) bar->m_nWidth = w;
    };
    // The full case compares with the truncated maximum, as the label does. With a maximum of
    // 100.5 a value of 100 fills the bar, matching the label's 100/100; the plain division would
    // stop just short. Values or maxima of 0 or less give an empty bar.
    auto pool = [](int32_t value, float maximum) {
        const double whole = std::trunc(double(maximum));
        if (value <= 0 || maximum <= 0.0f) return 0;
        return double(value) >= whole ? kLongBar : int32_t(double(value) / double(maximum) * kLongBar);
    };
    // For a kind missing from the table the two pool bars are emptied; the three bars below are
    // still worked out from the pet's own values.
    width(m_pHPBar, kind ? pool(pet.nCurHP, pet.afAttrValue[8]) : 0);
    width(m_pMPBar, kind ? pool(pet.nCurMP, pet.afAttrValue[9]) : 0);
    const int32_t needed = pets ? pets->GetLevMaxGetExp(pet.byLevel) : 0;
    // Full once the experience reaches what the level needs, also when the
    // table asks for none (a level past the table); the full case comes
    // first, so the division never meets a needed value of 0 or less.
    width(m_pExpBar, int64_t(pet.dwExp) >= needed ? kLongBar : int32_t(int64_t(pet.dwExp) * kLongBar / needed));
    // 5000 gives half of kShortBar, and 10000 or more gives the whole width and no more.
    auto outOf = [](int32_t v) { return v >= 10000 ? kShortBar : int32_t(double(v) / 10000.0 * kShortBar); };
    width(m_pFamiliarBar, outOf(pet.wFamiliar));
    width(m_pHungerBar, outOf(pet.wHunger));
    // The order must agree with the bar numbering in KPetInfoPage, because the loop uses the
    // position in this array to ask for the colour.
    KWindowBase* const bars[KPetInfoPage::eBarCount] = {m_pHPBar, m_pMPBar, m_pExpBar, m_pFamiliarBar, m_pHungerBar};
    for (int32_t b = 0; b < KPetInfoPage::eBarCount; ++b)
        if (bars[b]) KPetInfoPage::DrawBar(bars[b], bars[b]->m_nX, bars[b]->m_nY, KPetInfoPage::BarColour(b));
    // The slots the pet has room for but no skill in show the empty slot
    // picture (six slots at most are drawn).
    const int32_t slots = std::min<int32_t>(pet.nSkillSlot, 6);
    // Starts after the last skill: with 2 skills and room for 4, slots 2 and 3 get the empty
    // picture. With as many skills as slots the loop does not run, and the limit of 6 keeps the
    // index inside m_apSkillSlot.
    for (int32_t i = int32_t(pet.vecSkill.size()); i < slots; ++i) {
        const KWindowBase* slot = m_apSkillSlot[i];
        if (!slot) continue;
        KSpellTileFun::DrawSpellTile(KBasicString(kEmptySkillSlotPicture), 0, 0, 32, 32, float(slot->m_nX),
                                     float(slot->m_nY), 32, 32, 0, 0, 1, 1, 0, KColor{alpha, 255, 255, 255}, 0, 0, 1);
    }
    if (renderer) {
        // The limits start at 1, so AttributeText has defined values to work with even when there
        // is no pet manager to fill them.
        float caps[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        if (pets) pets->GetMaxFeedAttFoodValue(&pet, caps);
        const SConstSet none;
        for (int32_t k = 0; k < 8; ++k) {
            KWindowBase* anchor = m_apAttrAnchor[k];
            if (!anchor) continue;
            KPetInfoPage::SAttrText text = KPetInfoPage::AttributeText(k, pet, none, caps);
            text.colour.a = alpha;
            // The anchors give only the position; their own texts are not used for the attributes.
            renderer->DrawText(anchor->m_nX, anchor->m_nY, text.strText.c_str(), &text.colour, 0, 1, 14);
        }
    }
    K_GUARD_END(u"KOrvanPetInfoDlg::RenderCachedContent")
}

void KOrvanPetInfoDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The cache picture, the doll and the quality text over it
    // (RenderOverCache), then the children.
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanPetInfoDlg::RenderWindow")
}

// Draws the doll and, with the pet rank switch on, the quality text above it. Both wait for a
// loaded doll. Mode 0 goes through the doll's Render, while the other modes only draw its texture.
void KOrvanPetInfoDlg::RenderOverCache(const KPoint& at, int32_t mode) {
    K_GUARD_BEGIN
    if (!m_bDollLoaded) return;
    KRenderInterface* renderer = g_KRenderInterface;
    const uint8_t alpha = GetAlphaLevel(0);
    if (mode == 0)
        RenderNPCDoll(at);
    else
        m_Doll.DrawTexture(at, alpha);
    if (renderer && CSysFunctionManager::IsSwitchOn(FO_ENABLEPETRANK) && !m_strQuality.IsEmpty()) {
        KColor colour = m_QualityColour;
        colour.a = alpha;
        renderer->DrawText(at.x + 33, at.y + 88, m_strQuality.c_str(), &colour, 0, 1, 28);
    }
    K_GUARD_END(u"KOrvanPetInfoDlg::RenderOverCache")
}

// Builds the tip for one index and returns 0 with the data pointer set, or 1 when there is no tip.
// Indexes 0 to 7 are the attributes, 20 to 25 the skill slots and 120 to 122 three fixed texts.
int KOrvanPetInfoDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                   int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    (void)hovered;
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // The caller receives a pointer to this member, so the data outlives the call but is
    // overwritten by the next query; clearing it first keeps lines of the last tip out.
    m_TipData.Clear();
    const SPetAttrInfo* pet = m_pPet.get();
    if (index >= 0 && index <= 7) {
        if (!pet) return 1;
        KPetInfoPage::AddAttributeTipHead(m_TipData, index, *pet);
        // This window adds no states: the bonus is the step and feed terms.
        float caps[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        if (CPetManager::Exists()) CPetManager::Instance()->GetMaxFeedAttFoodValue(pet, caps);
        const float extra = KPetInfoPage::AttributeBonus(index, *pet, SConstSet{}, caps);
        // The split into base value and bonus appears only for a positive bonus. With a value of
        // 30 and a bonus of 12.5 the lines are 30.00 and +12.50; a rate row shows 0.00% and
        // +12.50% instead.
        if (extra > 0.0f) {
            static constexpr KColor kYellow{255, 220, 220, 0};
            static constexpr KColor kGreen{255, 0, 255, 0};
            const bool rate = KPetInfoPage::IsRateRow(index);
            KBasicString value, bonus;
            value.sprintf(rate ? u"%.2f%%" : u"%.2f", rate ? 0.0 : double(pet->afAttrValue[index]));
            bonus.sprintf(rate ? u"+%.2f%%" : u"+%.2f", double(extra));
            m_TipData.AddTipString(value, kYellow, 0, 0);
            m_TipData.AddTipString(bonus, kGreen, 0, 0);
        }
        KPetInfoPage::AddGrowthDebugLine(m_TipData, index, *pet);
    } else if (index >= 20 && index <= 25) {
        auto* slot = dynamic_cast<KAcceleratePicture*>(m_apSkillSlot[index - 20]);
        // The skill is looked up from the id and level held by the slot picture, not from m_pPet,
        // so the tip matches the icon on view.
        SSkillAttr* skill = slot && CSkillManager::Exists()
                                ? CSkillManager::Instance()->GetSkillData(uint16_t(slot->m_dwRealId), uint8_t(slot->m_wShowCount))
                                : nullptr;
        if (!skill) return 1;
        m_TipData.AddTipString(InfoUIString(21143), KColor{255, 255, 180, 0}, 0, 0);
        m_TipData.GenerateSkillTipData(skill, 0, 0);
    } else if (index >= 120 && index <= 122) {
        static constexpr int32_t kIds[] = {21114, 21115, 21158};
        m_TipData.AddNewLineTipString(InfoUIString(kIds[index - 120]), KColor{255, 255, 255, 255}, 0, 0);
    } else {
        return 1;
    }
    KPetInfoPage::AddTipIndexDebugLine(m_TipData, index);
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanPetInfoDlg::QueryTipData")
}
