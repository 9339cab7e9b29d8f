// KOrvanPetSkillDlg: the pet skill window.
#include "pets/KOrvanPetSkillDlg.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "base/KPlayerFace.h"
#include "pawn/PlayerStateIds.h"
#include "pawn/KPlayerController.h"
#include "pets/KOrvanChosPetDlg.h"
#include "pets/PetManager.h"
#include "pets/PetWindowRequests.h"
#include "skills/SkillManager.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KEdit.h"
#include "ui/KItemPicture.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPictureBase.h"
#include "ui/KRichEditor.h"
#include "ui/KWindowManager.h"

// Shows a pet's skills with their levels, costs and needed items, and starts learning, raising or
// using a skill book. UpdatePetLearnState receives the pet's state, builds the active and passive
// lists from the pet's kind, fills the visible list and selects a row again. What the button does
// depends on the function type held by the choice window, not by this one. At an NPC the request
// goes out at once; with a book a question is asked first and SkillBookAnswer checks everything
// again before sending. Row numbers index m_vecListedSkill, so the list and that vector must be
// rebuilt together.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetSkillDlg, KDialogBase, 0)

void KOrvanPetSkillDlg::class_PropertiesSetup() {}

namespace {

constexpr int32_t kNameEditMax = 30;
constexpr uint32_t kComboCaption = 15175;
constexpr uint32_t kLevelCaption = 6189;
constexpr uint32_t kLearnCaption = 162;
constexpr uint32_t kRaiseCaption = 163;
constexpr uint32_t kBookCaption = 170;
constexpr uint32_t kBookQuestion = 18952;
// Stands for no pet function: ChoiceType returns it when the choice window is missing, and
// OnCancel sets it after a skill book.
constexpr int32_t kChoiceNone = 12;
constexpr int32_t kChoiceNpc = KOrvanChosPetDlg::EPFT_PetTrade_SkillLearn;
constexpr int32_t kChoiceBook = KOrvanChosPetDlg::EPFT_SkillBook;
constexpr int32_t kItemStateShort = 3;
const KColor kWhite{255, 255, 255, 255};
// kLearnedColour (0x00C800FF) read as its bytes alpha, red, green, blue, as
// the tips' colour words are: opaque green.
const KColor kLearned{0xFF, 0x00, 0xC8, 0x00};
const KColor kPlain{255, 255, 255, 255};

// Reads the general string table, while SkillUIString reads the window manager's table. The ids
// belong to one or the other and cannot be swapped between the two functions.
KBasicString SkillString(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

KBasicString SkillUIString(uint32_t id) {
    KBasicString out;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &out);
    return out;
}

void SkillLog(const char16_t* text) { CLogManager::Instance()->LogMessage(LOG_WARNING, 13, text); }

// A debug line of the window: in the log, and in the chat while debug
// output is on.
void SkillDebugLine(const char16_t* text) {
    SkillLog(text);
    if (!IsDebugOutputOn() || !CStringInfoManager::Exists()) return;
    std::u16string line = u"Debug: ";
    // Stops at the line break that log texts end with, so the chat line has none.
    for (const char16_t* c = text; *c && *c != u'\n'; ++c) line += *c;
    CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
}

// The level record of a pet skill; ids above 16 bits have none (the skill
// table keys by 16 bits, so a wider id would alias another skill).
SSkillAttr* SkillRecord(uint32_t skillId, int32_t level) {
    // Levels are limited to 0 to 255 for the same reason: the cast would turn 256 into 0.
    if (skillId > 0xFFFF || level < 0 || level > 0xFF || !CSkillManager::Exists()) return nullptr;
    return CSkillManager::Instance()->GetSkillData(uint16_t(skillId), uint8_t(level));
}

KOrvanBackpackMainDlg* SkillBackpack() {
    return KWindowManager::Exists()
               ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind)
               : nullptr;
}

// GetItemData reports success with 0. An id of 0, a missing manager or a failed lookup all give
// null.
const SITEMATTR* SkillItem(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

// Puts the lowest byte first, one byte at a time, so neither the alignment of p nor the byte order
// of the machine matters. Bytes 1, 2, 0, 0 give 513.
uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

// ---- the learn state ----

bool SPetLearnState::Read(const uint8_t* bytes, size_t size) {
    K_GUARD_BEGIN
    if (!bytes || size < kBytes) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"SPetLearnState::Read() %d of %d bytes\n", int32_t(bytes ? size : 0),
                                            int32_t(kBytes));
        return false;
    }
    // Everything is read into a separate state and copied at the end, so a message that is too
    // short leaves the old state untouched.
    SPetLearnState next;
    // The offsets are those of the message: pet id at 0, function code at 8, count at 9, kind at
    // 16, name from 18 and the skills from 52 in steps of 8. Bytes 10 to 15 are not read.
    next.qwPetID = uint64_t(ReadU32(bytes)) | uint64_t(ReadU32(bytes + 4)) << 32;
    next.byFunctionCode = bytes[8];
    next.byCount = bytes[9];
    if (next.byCount > kMaxEntries) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13, u"SPetLearnState::Read() %d skills, ten taken\n",
                                            int32_t(next.byCount));
        // The count is cut to the size of aEntry, since the loops over the skills rely on it.
        next.byCount = kMaxEntries;
    }
    next.wKindID = uint16_t(bytes[16] | bytes[17] << 8);
    for (int32_t i = 0; i < kNameUnits; ++i) next.szName[i] = char16_t(bytes[18 + 2 * i] | bytes[19 + 2 * i] << 8);
    // The name may fill all its units without an end mark, so one is added behind them.
    next.szName[kNameUnits] = 0;
    // All slots are copied whatever the count says; LevelOf and Has look only at the first
    // byCount.
    for (int32_t i = 0; i < kMaxEntries; ++i) {
        // Each entry holds a four-byte skill id followed by its level: entry 2 has its id at 68
        // and its level at 72.
        next.aEntry[i].dwSkillID = ReadU32(bytes + 52 + 8 * i);
        next.aEntry[i].byLevel = bytes[56 + 8 * i];
    }
    *this = next;
    return true;
    K_GUARD_END(u"SPetLearnState::Read")
}

KBasicString SPetLearnState::Name() const {
    K_GUARD_BEGIN
    int32_t n = 0;
    while (n < kNameUnits && szName[n]) ++n;
    return KBasicString(std::u16string(szName, szName + n).c_str());
    K_GUARD_END(u"SPetLearnState::Name")
}

// Returns 0 for a skill the pet lacks, which a caller cannot tell from an entry stored with level
// 0; Has answers that question. The first matching entry wins.
int32_t SPetLearnState::LevelOf(uint32_t skillId) const {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < byCount && i < kMaxEntries; ++i)
        if (aEntry[i].dwSkillID == skillId) return aEntry[i].byLevel;
    return 0;
    K_GUARD_END(u"SPetLearnState::LevelOf")
}

bool SPetLearnState::Has(uint32_t skillId) const {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < byCount && i < kMaxEntries; ++i)
        if (aEntry[i].dwSkillID == skillId) return true;
    return false;
    K_GUARD_END(u"SPetLearnState::Has")
}

// ---- the window ----

KOrvanPetSkillDlg* KOrvanPetSkillDlg::Find() {
    return KWindowManager::Find<KOrvanPetSkillDlg>(kKind);
}

// The choice window owns the mode and may close or change it, so it is asked each time instead of
// being remembered here.
int32_t KOrvanPetSkillDlg::ChoiceType() {
    K_GUARD_BEGIN
    const KOrvanChosPetDlg* choice = KOrvanChosPetDlg::Find();
    return choice ? choice->m_nFunctionType : kChoiceNone;
    K_GUARD_END(u"KOrvanPetSkillDlg::ChoiceType")
}

// Binds the children by position, so the numbers below follow the order in the layout. A missing
// child or one of another type becomes null.
void KOrvanPetSkillDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_apUnused[0] = child(0);
    m_apUnused[1] = child(1);
    m_pNameEdit = dynamic_cast<KEdit*>(child(2));
    m_pKindCombo = dynamic_cast<KComboBox*>(child(3));
    m_pSkillList = dynamic_cast<KListCtrl*>(child(4));
    m_pSkillIcon = dynamic_cast<KPictureBase*>(child(5));
    m_pSkillName = dynamic_cast<KRichEditorBase*>(child(6));
    m_pLevelLabel = child(7);
    m_pLevelEdit[0] = dynamic_cast<KRichEditorBase*>(child(8));
    m_pLevelEdit[1] = dynamic_cast<KRichEditorBase*>(child(9));
    m_pInfoFrame = child(10);
    for (int32_t i = 0; i < kItemPictures; ++i) m_apItemPic[i] = dynamic_cast<KItemPicture*>(child(11 + i));
    m_pLearnBtn = dynamic_cast<KButtonBase*>(child(16));
    // Only a warning: the window goes on with null pointers, which the other methods test before
    // use.
    if (count < 17)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetSkillDlg::InitWindow() the layout gives %d of 17 children\n",
                                            count);
    if (m_pNameEdit) m_pNameEdit->SetMaxLength(kNameEditMax);
    // OnCommand recognises a click on the button by this value.
    if (m_pLearnBtn) m_pLearnBtn->m_nParam = kLearnParam;
    // The state is reset before the two lists are built, because both read the pet's kind from it.
    m_LearnState = SPetLearnState{};
    SetActiveSkillInfo();
    SetPassiveSkillInfo();
    InitSkillCombo();
    K_GUARD_END(u"KOrvanPetSkillDlg::InitWindow")
}

void KOrvanPetSkillDlg::Destroy() {
    K_GUARD_BEGIN
    m_vecActive.clear();
    m_vecPassive.clear();
    m_vecListedSkill.clear();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanPetSkillDlg::Destroy")
}

void KOrvanPetSkillDlg::InitSkillCombo() {
    K_GUARD_BEGIN
    if (!m_pKindCombo) return;
    m_pKindCombo->AddString(SkillUIString(kComboCaption));
    m_pKindCombo->SetCurSel(0, 1);
    K_GUARD_END(u"KOrvanPetSkillDlg::InitSkillCombo")
}

// Sorts by the level 1 record: skills of the pet's kind with active type 0 come here, type 1 goes
// to the passive list, and other types or ids without such a record appear in neither.
void KOrvanPetSkillDlg::SetActiveSkillInfo() {
    K_GUARD_BEGIN
    m_vecActive.clear();
    if (!CPetManager::Exists()) return;
    // The skills come from the pet's kind, not from what it has learned; the learned ones are told
    // apart later by InitSkillList.
    for (uint32_t id : CPetManager::Instance()->GetPetInfoByPetID(m_LearnState.wKindID))
        if (const SSkillAttr* skill = SkillRecord(id, 1); skill && skill->byActiveType == 0)
            m_vecActive.push_back({id, 1});
    K_GUARD_END(u"KOrvanPetSkillDlg::SetActiveSkillInfo")
}

// Filled from the same source as the active list, so both must be rebuilt when the kind changes.
void KOrvanPetSkillDlg::SetPassiveSkillInfo() {
    K_GUARD_BEGIN
    m_vecPassive.clear();
    if (!CPetManager::Exists()) return;
    for (uint32_t id : CPetManager::Instance()->GetPetInfoByPetID(m_LearnState.wKindID))
        if (const SSkillAttr* skill = SkillRecord(id, 1); skill && skill->byActiveType == 1)
            m_vecPassive.push_back({id, 1});
    K_GUARD_END(u"KOrvanPetSkillDlg::SetPassiveSkillInfo")
}

// Fills the list control and, beside it, the skill ids by row. SetSelListIndex and OnBtnLearn turn
// a row number into a skill through that vector, so skipped skills must be left out of both.
void KOrvanPetSkillDlg::InitSkillList(const SPetLearnState& state, int32_t kind) {
    K_GUARD_BEGIN
    if (m_pSkillList) m_pSkillList->Reset();
    m_vecListedSkill.clear();
    // Only kind 1 selects the passive skills; any other value, including a negative one, means the
    // active ones.
    const std::vector<SSkillEntry>& skills = kind == 1 ? m_vecPassive : m_vecActive;
    const int32_t type = ChoiceType();
    const bool choice = KOrvanChosPetDlg::Find() != nullptr;
    for (const SSkillEntry& entry : skills) {
        const SSkillAttr* skill = SkillRecord(entry.dwSkillID, 1);
        if (!skill) continue;
        const bool learned = state.Has(entry.dwSkillID);
        // With a skill book, only skills the pet already has are offered.
        if (type == kChoiceBook && !learned) continue;
        // Without a choice window the vector stays empty, so the rows can be read but a click on
        // them opens no details.
        if (choice) m_vecListedSkill.push_back(entry.dwSkillID);
        if (!m_pSkillList) continue;
        // The count before adding is the number the new row will get; the click callback captures
        // it by value.
        const int32_t index = m_pSkillList->GetItemCount();
        KListCtrl::ListItemPack* row = m_pSkillList->AddItem(KBasicString(), KBasicString(), 0, 0, kRowHeight, 0);
        if (!row) continue;
        if (auto* cell = static_cast<KListItemString*>(row->AddContent(eListContent_String, -1))) {
            cell->SetString(skill->strName);
            cell->SetColor(learned ? kLearned : kPlain);
            cell->SetTextStyle(4);
        }
        // The callback keeps only the row number and finds the window at the time of the click, so
        // it holds no window pointer that could have gone stale.
        row->SetClickCallback([index](KListItem*) {
            KOrvanPetSkillDlg* window = Find();
            if (!window) return 0;
            // The list may have been rebuilt with fewer rows since, hence the test against the
            // present count.
            if (window->m_pSkillList && index < window->m_pSkillList->GetItemCount())
                window->m_pSkillList->SelectItem(index, 1, 1);
            window->SetSelListIndex(index);
            return 1;
        });
    }
    K_GUARD_END(u"KOrvanPetSkillDlg::InitSkillList")
}

// Hides or shows the details together. The level texts are emptied in both cases, so they must be
// filled after this call, as SetSelListIndex does.
void KOrvanPetSkillDlg::SetHideSkillInfo(int32_t hide) {
    K_GUARD_BEGIN
    const int32_t flag = hide ? eShow_Hide : eShow_Show;
    if (m_pSkillIcon) m_pSkillIcon->ShowWindow(flag, 0);
    if (m_pSkillName) m_pSkillName->ShowWindow(flag, 0);
    if (m_pLevelLabel) m_pLevelLabel->ShowWindow(flag, 0);
    if (m_pLearnBtn) m_pLearnBtn->ShowWindow(flag, 0);
    for (KItemPicture* picture : m_apItemPic)
        if (picture) picture->ShowWindow(flag, 0);
    for (KRichEditorBase* editor : m_pLevelEdit)
        if (editor) editor->ClearData(1);
    K_GUARD_END(u"KOrvanPetSkillDlg::SetHideSkillInfo")
}

// Writes a duration in hours, minutes and seconds, leaving out hours and minutes that are 0 but
// always giving the seconds. 3725.9 is cut to 3725 and gives 1, 2 and 5; 3600 gives 1 and 0.
KBasicString KOrvanPetSkillDlg::CoolDownText(float seconds) {
    K_GUARD_BEGIN
    if (!(seconds >= 1.0f)) return SkillString(1131);
    const uint16_t whole = uint16_t(uint32_t(seconds));
    const int32_t hours = whole / 3600;
    const int32_t minutes = whole % 3600 / 60;
    const int32_t rest = whole % 60;
    KBasicString out = SkillString(1127);
    KBasicString part;
    if (hours != 0) {
        part.sprintf(u"%d", hours);
        out += part + SkillString(1128);
    }
    if (minutes != 0) {
        part.sprintf(u"%d", minutes);
        out += part + SkillString(1129);
    }
    part.sprintf(u"%d", rest);
    out += part + SkillString(1130);
    return out;
    K_GUARD_END(u"KOrvanPetSkillDlg::CoolDownText")
}

// Fills three lines, so out must have room for three: costs and cooldown, cast time and range,
// then the description. Costs of 0 are left out, as is the range when the greatest distance is 0.
void KOrvanPetSkillDlg::LevelBlock(const SSkillAttr& skill, KBasicString out[3]) {
    K_GUARD_BEGIN
    KBasicString part;
    // Cleared because the parts are appended; the other two lines are overwritten as a whole.
    out[0] = KBasicString();
    if (skill.wCostHP != 0) {
        part.sprintf(u"%d%s\t", int32_t(skill.wCostHP), SkillString(1125).c_str());
        out[0] += part;
    }
    if (skill.wCostMP != 0) {
        part.sprintf(u"%d%s\t", int32_t(skill.wCostMP), SkillString(1126).c_str());
        out[0] += part;
    }
    out[0] += CoolDownText(skill.fCoolDown);
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    if (skill.fCastTime > 0.0f)
        out[1].sprintf(english ? u"%s %4.1f %s   " : u"%s %4.1f %s\t\t", SkillString(1132).c_str(),
                       double(skill.fCastTime), SkillString(1130).c_str());
    else
        out[1].sprintf(english ? u"%s   " : u"%s\t\t", SkillString(1133).c_str());
    if (skill.wMaxDistance != 0) {
        // Distances are stored in tenths of the shown unit: 15 and 250 print as "1.5 - 25.0".
        part.sprintf(u"%s%2.1f - %2.1f%s", SkillString(1134).c_str(), double(skill.wMinDistance) / 10.0,
                     double(skill.wMaxDistance) / 10.0, SkillString(1139).c_str());
        out[1] += part;
    }
    out[2] = skill.strMemo;
    K_GUARD_END(u"KOrvanPetSkillDlg::LevelBlock")
}

// Depends on m_nSelectedLevel, so it has to run after SetSelListIndex has set that. A function
// type other than the two tested leaves the caption as it was.
void KOrvanPetSkillDlg::LearnButtonText() {
    K_GUARD_BEGIN
    if (!m_pLearnBtn) return;
    const int32_t type = ChoiceType();
    if (type == kChoiceNpc)
        m_pLearnBtn->SetStaticText(SkillUIString(m_nSelectedLevel > 0 ? kRaiseCaption : kLearnCaption), 0);
    else if (type == kChoiceBook)
        m_pLearnBtn->SetStaticText(SkillUIString(kBookCaption), 0);
    K_GUARD_END(u"KOrvanPetSkillDlg::LearnButtonText")
}

// Shows the details of one row: icon, name, level, the current and next level texts and the items
// needed. It starts by hiding everything, so an index of -1, or one past the end, simply leaves
// the details empty.
void KOrvanPetSkillDlg::SetSelListIndex(int32_t index) {
    K_GUARD_BEGIN
    SetHideSkillInfo(1);
    if (index < 0 || size_t(index) >= m_vecListedSkill.size()) return;
    const uint32_t skillId = m_vecListedSkill[size_t(index)];
    const int32_t level = m_LearnState.LevelOf(skillId);
    m_nSelectedLevel = level;
    // Icon and name are taken from level 1, because a skill not yet learned has level 0 and no
    // current record to show.
    const SSkillAttr* first = SkillRecord(skillId, 1);
    if (!first) return;
    // Remembered only after the index and the record have passed their tests.
    m_nSelectedIndex = index;
    if (m_pSkillIcon) {
        m_pSkillIcon->SetPic(first->strIconName);
        m_pSkillIcon->ShowWindow(eShow_Show, 0);
    }
    if (m_pSkillName) {
        m_pSkillName->ClearData(1);
        m_pSkillName->AddParagraph(first->strName, kWhite, 0, 0);
        m_pSkillName->ShowWindow(eShow_Show, 0);
    }
    if (m_pLevelLabel) {
        KBasicString text;
        text.sprintf(u"%s%d", SkillUIString(kLevelCaption).c_str(), level);
        m_pLevelLabel->SetStaticText(text, 0);
        m_pLevelLabel->ShowWindow(eShow_Show, 0);
    }
    const KColor plain{255, 255, 255, 255};
    auto block = [&](KRichEditorBase* editor, const SSkillAttr& skill) {
        if (!editor) return;
        KBasicString lines[3];
        LevelBlock(skill, lines);
        for (const KBasicString& line : lines) editor->AddParagraph(line, plain, -1, 0);
    };
    // A learned skill shows its current level in the first editor and the next one in the second:
    // at level 3 these are 3 and 4. At level 0 there is no current level, so level 1 goes into the
    // first editor.
    if (level > 0)
        if (const SSkillAttr* current = SkillRecord(skillId, level)) block(m_pLevelEdit[0], *current);
    const SSkillAttr* next = SkillRecord(skillId, level + 1);
    // No record for the next level means the skill cannot be raised further; the button is
    // switched off for this below.
    m_bNextMissing = next == nullptr;
    if (next) {
        KRichEditorBase* editor = level == 0 ? m_pLevelEdit[0] : m_pLevelEdit[1];
        if (editor) editor->AddParagraph(SkillString(1123), plain, -1, 0);
        block(editor, *next);
    }
    const SPetSkillData* need = nullptr;
    // Asks what the step to the next level costs. When there is no such record, the item pictures
    // stay hidden from the call at the top.
    if (CPetManager::Exists() && CPetManager::Instance()->GetPetSkill(need, int32_t(skillId), level + 1) == 0 && need) {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        CItemAreaMain* backpack = player ? player.GetItemAreaMain() : nullptr;
        for (int32_t i = 0; i < kUsedItemPictures; ++i) {
            KItemPicture* picture = m_apItemPic[i];
            if (!picture) continue;
            const uint32_t itemId = uint32_t(need->anItemID[i]);
            // An id of 0 or less marks an empty slot; its picture is hidden, as is that of an item
            // without a record.
            const SITEMATTR* item = need->anItemID[i] > 0 ? SkillItem(itemId) : nullptr;
            if (!item) {
                picture->ShowWindow(eShow_Hide, 0);
                continue;
            }
            // Both numbers are brought into 16 bits, the width the picture takes, before they are
            // compared. Holding 2 of 5 marks the item as short; 5 of 5 does not.
            const int32_t wanted = std::clamp(need->anItemCount[i], 0, 0xFFFF);
            const int32_t held = std::clamp(backpack ? backpack->GetTotalPushedByItemID(itemId) : 0, 0, 0xFFFF);
            picture->SetItemPic(item->strIconName, 1);
            picture->SetItemID(itemId);
            picture->SetItemCount(uint16_t(held));
            picture->SetItemMax(uint16_t(wanted));
            picture->SetShowMouseHover(1);
            picture->SetShowIconState(held < wanted ? kItemStateShort : 0);
            picture->SetMouseDownState(0);
            picture->ShowWindow(eShow_Show, 0);
        }
    }
    if (KOrvanChosPetDlg::Find() && m_pLearnBtn) {
        // Enabled first and then switched off for the one case below, so a button disabled for an
        // earlier row recovers. A skill book is not bound to the next level having a record.
        m_pLearnBtn->SetButtonDefaultState(eButtonState_Normal);
        LearnButtonText();
        if (ChoiceType() == kChoiceNpc && m_bNextMissing) m_pLearnBtn->SetButtonDefaultState(eButtonState_Disabled);
    }
    if (m_pInfoFrame) m_pInfoFrame->ShowWindow(eShow_Show, 0);
    if (m_pLearnBtn) m_pLearnBtn->ShowWindow(eShow_Show, 0);
    K_GUARD_END(u"KOrvanPetSkillDlg::SetSelListIndex")
}

// Keeps a copy of the state, shows the pet's name and leaves the rest to the overload without
// arguments, which can also run alone on the stored state.
void KOrvanPetSkillDlg::UpdatePetLearnState(const SPetLearnState& state) {
    K_GUARD_BEGIN
    m_LearnState = state;
    if (m_pNameEdit) {
        m_pNameEdit->SetAlign(KEdit::eAlign_Middle);
        m_pNameEdit->SetWindowText(m_LearnState.Name(), 0);
        m_pNameEdit->ShowWindow(eShow_Show, 0);
    }
    UpdatePetLearnState();
    K_GUARD_END(u"KOrvanPetSkillDlg::UpdatePetLearnState")
}

// The order matters: the two lists follow the pet's kind, the visible rows follow the lists, and
// only then can the remembered row be checked against them.
void KOrvanPetSkillDlg::UpdatePetLearnState() {
    K_GUARD_BEGIN
    SetActiveSkillInfo();
    SetPassiveSkillInfo();
    InitSkillList(m_LearnState, m_pKindCombo ? m_pKindCombo->GetCurSel() : 0);
    // The remembered row again, or none when the list shrank below it.
    if (m_nSelectedIndex >= int32_t(m_vecListedSkill.size())) m_nSelectedIndex = -1;
    SetSelListIndex(m_nSelectedIndex);
    // Marks the row in the control as well, since SetSelListIndex changes only the details.
    if (m_pSkillList && m_nSelectedIndex >= 0 && m_nSelectedIndex < m_pSkillList->GetItemCount())
        m_pSkillList->SelectItem(m_nSelectedIndex, 1, 1);
    LearnButtonText();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanPetSkillDlg::UpdatePetLearnState")
}

int KOrvanPetSkillDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t word = command & 0xFFFF;
    if (word == eCmd_LClick && param == kLearnParam) {
        OnBtnLearn();
        return 1;
    }
    // A change of the combo box counts only while the window is visible. It rebuilds the rows for
    // the new kind and goes to the first one, as the old row number would point at another skill.
    if (word == eCmd_SelChange && !IsHidden()) {
        InitSkillList(m_LearnState, m_pKindCombo ? m_pKindCombo->GetCurSel() : 0);
        SetSelListIndex(0);
        return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanPetSkillDlg::OnCommand")
}

void KOrvanPetSkillDlg::OnBtnLearn() {
    K_GUARD_BEGIN
    if (m_pLearnBtn && m_pLearnBtn->m_nButtonState == eButtonState_Disabled) return;
    // Tested again at the click, because the rows may have been rebuilt since the selection was
    // made.
    const bool valid = m_nSelectedIndex >= 0 && size_t(m_nSelectedIndex) < m_vecListedSkill.size();
    switch (ChoiceType()) {
    case kChoiceNpc:
        if (!valid) return;
        // The second argument separates raising a known skill, 1, from learning a new one, 0.
        pet_window_requests::SendSkillLearn(m_LearnState.qwPetID, m_nSelectedLevel > 0 ? 1 : 0,
                                                m_vecListedSkill[size_t(m_nSelectedIndex)]);
        return;
    case kChoiceBook: {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        KOrvanBackpackMainDlg* backpack = SkillBackpack();
        if (!valid || !player || !backpack || !KWindowManager::Exists() || !KWindowManager::Instance()->GetDialog(2))
            return;
        const KOrvanBackpackMainDlg::SConfirmItemInfo* info = backpack->GetUseItemInfo();
        const SITEMATTR* item = info ? SkillItem(info->dwUseItemID) : nullptr;
        // A question already open for the player blocks a second one.
        if (!item || player.IsMessageBoxEngaged()) return;
        const uint32_t skillId = m_vecListedSkill[size_t(m_nSelectedIndex)];
        // SendSkillBook takes the skill as 16 bits, so a wider id would name a different skill.
        if (skillId > 0xFFFF) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                                u"KOrvanPetSkillDlg::OnBtnLearn() skill %u does not fit 16 bits\n",
                                                skillId);
            return;
        }
        // Set before the box opens, so that further attempts are stopped by the test above.
        player.SetMessageBoxPending(1);
        // The answer comes later, so pet, skill, item and slot are kept as they are now;
        // SkillBookAnswer compares the item and slot with the backpack's state at that time.
        m_qwBookPetID = m_LearnState.qwPetID;
        m_dwBookSkillID = skillId;
        m_dwBookItemID = info->dwUseItemID;
        m_byBookSlot = info->byUseSlot;
        KOrvansWindowManager::MessageBox(kBookQuestion, item->strItemName, nullptr, 0, 24, player.Get(),
                                         &KPlayerFace::MessageDlgCallBack, 4, 4, 1, 0, kBookBoxCode, 0, nullptr, 0,
                                         0.0f, 0, 1, 1);
        ShowWindow(eShow_Hide, 0);
        return;
    }
    default: SkillDebugLine(u"KOrvanPetSkillDlg::OnBtnLearn() no pet function\n"); return;
    }
    K_GUARD_END(u"KOrvanPetSkillDlg::OnBtnLearn")
}

// Sends the book request after a yes. The pet and the book are checked anew, as either may have
// changed while the question was open.
void KOrvanPetSkillDlg::SkillBookAnswer(bool yes) {
    K_GUARD_BEGIN
    KOrvanPetSkillDlg* window = Find();
    if (!yes || !window) return;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // An item id of 0 means no question is waiting.
    if (!player || window->m_dwBookItemID == 0) return;
    if (player.GetPetAttrIndex(window->m_qwBookPetID) < 0) {
        SkillLog(u"KOrvanPetSkillDlg::SkillBookAnswer() the pet is gone\n");
        return;
    }
    KOrvanBackpackMainDlg* backpack = SkillBackpack();
    const KOrvanBackpackMainDlg::SConfirmItemInfo* info = backpack ? backpack->GetUseItemInfo() : nullptr;
    // The backpack must still have the same item in the same slot in use; otherwise the answer
    // belongs to a book that is no longer the one asked about.
    if (!info || info->dwUseItemID != window->m_dwBookItemID || info->byUseSlot != window->m_byBookSlot) {
        SkillLog(u"KOrvanPetSkillDlg::SkillBookAnswer() the skill book is no longer pending\n");
        return;
    }
    pet_window_requests::SendSkillBook(window->m_dwBookItemID, window->m_byBookSlot, uint16_t(window->m_dwBookSkillID),
                                       window->m_qwBookPetID);
    // Cleared after sending, so a repeated yes finds nothing pending and sends no second request.
    window->m_dwBookItemID = 0;
    K_GUARD_END(u"KOrvanPetSkillDlg::SkillBookAnswer")
}

void KOrvanPetSkillDlg::OnCancel() {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    KOrvanChosPetDlg* choice = KOrvanChosPetDlg::Find();
    if (!choice) return;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // At an NPC the way back is the NPC's function view, opened only while the player is still in
    // the talking state. With a book there is no view to return to, so only the pet function is
    // reset.
    if (choice->m_nFunctionType == kChoiceNpc) {
        if (player && player.GetPlayerController() && player.GetPlayerController()->GetCurrentStateID() == EPS_Talk)
            player.ToggleNpcFuncView(2, 54, 0);
        else
            SkillDebugLine(u"KOrvanPetSkillDlg::OnCancel() the player does not talk\n");
    } else if (choice->m_nFunctionType == kChoiceBook) {
        choice->SetFunctionType(kChoiceNone);
    }
    K_GUARD_END(u"KOrvanPetSkillDlg::OnCancel")
}

int KOrvanPetSkillDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanPetSkillDlg::OnShowWindow")
}

// Returns 0 when a tip was made and 1 when there is none. The start mode and direction are written
// in both cases.
int KOrvanPetSkillDlg::QueryTipData(KWindowBase*, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                                    int32_t index) {
    K_GUARD_BEGIN
    m_TipData.Clear();
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    const KItemPicture* picture = index >= 0 && index < kItemPictures ? m_apItemPic[index] : nullptr;
    // Hidden pictures keep the item id of an earlier skill, so they are ruled out as well as those
    // without an item.
    if (!picture || picture->IsHidden() || picture->m_dwItemId == 0) return 1;
    if (m_TipData.GenerateItemTipData(picture->m_dwItemId) != 0) return 1;
    // The caller gets a pointer to the member, not a copy, so its content holds only until the
    // next query clears it.
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KOrvanPetSkillDlg::QueryTipData")
}
