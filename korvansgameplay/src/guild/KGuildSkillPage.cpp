// KGuildSkillPage: the guild skill page of the guild setup window, its
// lists, learn button, learned-skill icons and details.
#include <algorithm>
#include <cstdio>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "guild/GuildSkillManager.h"
#include "guild/KGuildSetupPages.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "guild/KOrvanGuildSkillLearnConfirmDlg.h"
#include "guild/PlayerGuildState.h"
#include "skills/KSkillInfo.h"
#include "skills/SkillManager.h"
#include "ui/DialogCacheDraw.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KListCtrl.h"
#include "ui/KPictureBase.h"
#include "ui/KWindowManager.h"

namespace {

// Runs two parallel sections, 0 for guild skills and 1 for personal ones, each with its own combo,
// list, learn button, icon slots and details. SetAllListSkill caches the entries; a combo change
// filters them into list rows, a row click picks the skill id, and UpdateSkillInfo fills the
// details and button from the skill tables and the player's held level. Learning passes through a
// confirm dialog that calls back into OnConfirmLearn, which sends the request. m_abUpdate marks
// the sections the update methods work on, so a caller raises the flag before calling them.
constexpr uint8_t kGuildSkillMainType = 83;
constexpr uint8_t kLearnSub = 0;
constexpr uint8_t kLearnRoute = 2;
constexpr int32_t kEventSelChange = 5;

// Gives an empty string when the string manager does not exist, so callers can join the result
// without a check. GuildSkillUIText does the same for the window manager's separate set of ids.
KBasicString GuildSkillText(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

KBasicString GuildSkillUIText(int32_t id) {
    KBasicString out;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &out);
    return out;
}

KBasicString GuildSkillDecimal(int64_t value) {
    KBasicString out;
    out.sprintf(u"%lld", static_cast<long long>(value));
    return out;
}

// Negative input is refused before the casts, since -1 would turn into 4294967295 as an unsigned
// id or level. Callers must expect null.
const SGuildSkillRow* GuildSkillRowOf(int32_t skillId, int32_t level) {
    if (!CGuildSkillManager::Exists() || skillId < 0 || level < 0) return nullptr;
    const SGuildSkillRow* row = nullptr;
    CGuildSkillManager::Instance()->GetGuildSkill(uint32_t(skillId), uint32_t(level), &row);
    return row;
}

// The range checks keep the narrowing casts honest: without them id 65537 would look up skill 1,
// and level 256 would look up level 0.
SSkillAttr* GuildSkillRecord(int32_t skillId, int32_t level) {
    if (!CSkillManager::Exists() || skillId < 0 || skillId > 0xFFFF || level < 0 || level > 255) return nullptr;
    return CSkillManager::Instance()->GetSkillData(uint16_t(skillId), uint8_t(level));
}

// The fallback 6 lies just past the 0 to 5 range that HighestRank clamps to.
int32_t GuildSkillMainRank() { return CGuildManager::Exists() ? CGuildManager::Instance()->GetMainPlayerRank() : 6; }

// Gives 0 when there is no main player or the id does not fit 16 bits. Callers read 0 as a skill
// that is not learned yet.
int32_t GuildSkillHeld(int32_t skillId, int32_t checkRank) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    return main && skillId >= 0 && skillId <= 0xFFFF ? main.GetPlayerGuildSkill(uint16_t(skillId), checkRank) : 0;
}

// Both integers are passed on whatever the format holds, so a format may use at most two %d
// fields.
void GuildSkillLog(const char16_t* format, int32_t a = 0, int32_t b = 0) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory, format, a, b);
}

}  // namespace

// ---- texts ----

KBasicString KGuildSkillPage::TypeText(int32_t kind, int32_t type) {
    K_GUARD_BEGIN
    // A guild skill's type names itself in one string of its own (3168-3174).
    if (kind == 0 && type >= 1 && type <= 7) return GuildSkillText(uint32_t(3167 + type));
    if (kind == 1 && type == 2) return KBasicString(u"國戰攻城限定");
    if (kind == 1 && type == 3) return KBasicString(u"國戰限定");
    return KBasicString();
    K_GUARD_END(u"KGuildSkillPage::TypeText")
}

// Takes the numerically greatest rank in the list and clamps it to 0 to 5. An empty list gives 0,
// and a list of 2, 4 and 9 gives 5.
int32_t KGuildSkillPage::HighestRank(const KVector<int32_t>& ranks) {
    K_GUARD_BEGIN
    int32_t top = 0;
    for (int32_t i = 0; i < ranks.Count(); ++i) top = std::max(top, ranks[i]);
    return std::clamp(top, 0, 5);
    K_GUARD_END(u"KGuildSkillPage::HighestRank")
}

KBasicString KGuildSkillPage::RankText(const KVector<int32_t>& ranks) {
    K_GUARD_BEGIN
    KBasicString out;
    if (CGuildManager::Exists()) CGuildManager::Instance()->GetStrGuildRank(out, HighestRank(ranks));
    return out;
    K_GUARD_END(u"KGuildSkillPage::RankText")
}

// Splits whole seconds into hours, minutes and seconds and leaves out parts that are zero: 3725
// gives 1, 2 and 5, while 3600 gives the hour part alone. The negated test also sends NaN to the
// text for times under one second.
KBasicString KGuildSkillPage::CoolDownText(float seconds) {
    K_GUARD_BEGIN
    if (!(seconds >= 1.0f)) return GuildSkillText(1131);
    // Converting a float beyond the uint32_t range is undefined in C++, so larger values are
    // capped before the cast.
    const uint32_t whole = seconds < 4294967296.0f ? uint32_t(seconds) : 0xFFFFFFFFu;
    const uint32_t h = whole / 3600u, m = (whole % 3600u) / 60u, s = whole % 60u;
    KBasicString out = GuildSkillText(1127);
    if (h != 0) out += GuildSkillDecimal(h) + GuildSkillText(1128);
    if (m != 0) out += GuildSkillDecimal(m) + GuildSkillText(1129);
    if (s != 0) out += GuildSkillDecimal(s) + GuildSkillText(1130);
    return out;
    K_GUARD_END(u"KGuildSkillPage::CoolDownText")
}

// The negated comparison also catches NaN. A time of 1.5 is formatted as " 1.5", padded to four
// characters, so two blanks stand between the label and the digits.
KBasicString KGuildSkillPage::CastTimeText(float seconds) {
    K_GUARD_BEGIN
    if (!(seconds > 0.0001f)) return GuildSkillText(1133);
    // "%s %4.1f%s": the label, a blank, the time in a field of four.
    char number[32];
    std::snprintf(number, sizeof(number), "%4.1f", double(seconds));
    KBasicString out = GuildSkillText(1132) + u" ";
    // The digits are plain char while the string holds char16_t, so they are widened one at a
    // time.
    for (const char* c = number; *c; ++c) out += char16_t(*c);
    return out + GuildSkillText(1130);
    K_GUARD_END(u"KGuildSkillPage::CastTimeText")
}

// ---- binding and lists ----

void KGuildSkillPage::InitWindow() {
    K_GUARD_BEGIN
    KPropertyPageBase::InitWindow();
    SWindowChildCursor children{this};
    // The order of the Take and Next calls is the order of the children in the layout: combo,
    // list, icon, button, description, then kSlots skill icons, and the same again for section 1.
    // Moving one call shifts the controls bound after it.
    for (int32_t s = 0; s < kSections; ++s) {
        m_apCombo[s] = children.Take<KComboBox>();
        m_apList[s] = children.Take<KListCtrl>();
        m_apIcon[s] = children.Next();
        m_apLearnBtn[s] = children.Take<KButtonBase>();
        m_apDescription[s] = children.Take<KGuildSkillDescription>();
        for (int32_t i = 0; i < kSlots; ++i) m_aapSlot[s][i] = children.Take<KSkillInfo>();
        if (m_apList[s])
            m_apList[s]->SetItemClickCallback(
                [this](KListCtrl* list, int32_t row) { ListCtrl_CanSelClickCallback(list, row); });
    }
    if (m_vecChild.Count() < kSections * kChildrenPerSection)
        GuildSkillLog(u"KGuildSkillPage::InitWindow() the layout gives %d of %d children\n", m_vecChild.Count(),
                      kSections * kChildrenPerSection);
    BindClick(m_apLearnBtn[0], [this] { OnLearnGroupSkill(); });
    BindClick(m_apLearnBtn[1], [this] { OnLearnPersonSkill(); });
    m_abUpdate[0] = m_abUpdate[1] = 1;
    RefreshUI();
    InitCombo();
    m_abUpdate[0] = m_abUpdate[1] = 0;
    SetAllListSkill();
    K_GUARD_END(u"KGuildSkillPage::InitWindow")
}

void KGuildSkillPage::Destroy() {
    K_GUARD_BEGIN
    KPropertyPageBase::Destroy();
    for (auto& entries : m_avecEntry) entries.Resize(0);
    for (auto& rows : m_avecRowSkill) rows.Resize(0);
    K_GUARD_END(u"KGuildSkillPage::Destroy")
}

void KGuildSkillPage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The page background goes down before the base class renders, so whatever the base draws lies
    // on top of it.
    DialogCache::DrawPageBackShort(*this, origin, mode);
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KGuildSkillPage::RenderWindow")
}

int KGuildSkillPage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int r = KPropertyPageBase::OnShowWindow(shown);
    // OnCommand ignores selection events while m_bHidden is set, so the combos are put back to
    // their first entry after the base class has handled the show.
    if (shown) UpdateCombo();
    return r;
    K_GUARD_END(u"KGuildSkillPage::OnShowWindow")
}

void KGuildSkillPage::UpdateCombo() {
    K_GUARD_BEGIN
    for (KComboBox* combo : m_apCombo)
        if (combo) combo->SetCurSel(0, 1);
    K_GUARD_END(u"KGuildSkillPage::UpdateCombo")
}

// The position in the combo doubles as the filter value. Index 0 means no filter, and indexes 1 to
// 7 hold strings 3168 to 3174, the same ones TypeText gives for types 1 to 7. Index 3 therefore
// shows 3170 and keeps entries with nType 3. Adding or reordering strings breaks that match.
void KGuildSkillPage::InitCombo() {
    K_GUARD_BEGIN
    for (KComboBox* combo : m_apCombo) {
        if (!combo) continue;
        combo->ClearAllString();
        combo->AddString(GuildSkillUIText(15184));
        for (uint32_t id = 3168; id <= 3174; ++id) combo->AddString(GuildSkillText(id));
    }
    K_GUARD_END(u"KGuildSkillPage::InitCombo")
}

// Caches one entry per run of rows with the same skill id, taken from the first row whose lowest
// flag bit is set. Ids 5, 5, 7 give two entries, but 5, 7, 5 would give three, so one entry per
// skill depends on the table returning a skill's rows together. Nothing is cached or cleared
// without the skill manager.
void KGuildSkillPage::SetAllListSkill() {
    K_GUARD_BEGIN
    if (!CGuildSkillManager::Exists()) return;
    const CGuildSkillManager* table = CGuildSkillManager::Instance();
    std::vector<const SGuildSkillRow*> rows;
    int32_t last = -1;  // carries over from one list to the next
    for (int32_t s = 0; s < kSections; ++s) {
        m_avecEntry[s].Resize(0);
        if (s == 0) table->InitGuildSkillPageInfo(0, rows);
        else table->GetAllGuildSkillPerson(0, rows);
        for (const SGuildSkillRow* row : rows) {
            if (int32_t(row->wSkillID) == last || !(row->dwFlags & 1)) continue;
            SGuildSkillListEntry entry;
            entry.nKind = s;
            entry.nType = row->nType;
            entry.nSkillID = row->wSkillID;
            entry.nMaxLevel = table->GetGuildSkillLearnMaxLev(row->wSkillID);
            if (const SSkillAttr* skill = GuildSkillRecord(row->wSkillID, row->byLevel)) {
                const std::u16string_view name = skill->strName.View();
                // The list name stops at the first comma. Without a comma, find gives npos and
                // substr keeps the whole name.
                const size_t comma = name.find(u',');
                entry.strName = KBasicString(std::u16string(name.substr(0, comma)).c_str());
            }
            // Set for accepted rows only, so a row skipped for its flag does not hide a later row
            // of the same skill.
            last = row->wSkillID;
            m_avecEntry[s].PushBack(entry);
        }
    }
    K_GUARD_END(u"KGuildSkillPage::SetAllListSkill")
}

// Handles a selection change from either combo. The upper half of param names the section and the
// lower half the chosen index: 0x00010003 sets filter 3 on section 1. Returns 0 for events it
// leaves alone and 1 once handled.
int KGuildSkillPage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (int32_t(command & 0xFFFF) != kEventSelChange || m_bHidden) return 0;
    const int32_t sub = int32_t((uint32_t(param) >> 16) & 0xFFFF), chosen = int32_t(param & 0xFFFF);
    if (sub == 0 || sub == 1) {
        m_anFilter[sub] = chosen;
        m_abUpdate[sub] = 1;
    }
    // Has to run before UpdateSkillList, which appends to m_avecRowSkill without emptying it and
    // lowers the flag that both methods test.
    ClearAllData();
    UpdateSkillList();
    return 1;
    K_GUARD_END(u"KGuildSkillPage::OnCommand")
}

// Drops the selection, rows and details of flagged sections. The cached entries stay, as
// UpdateSkillList filters them again.
void KGuildSkillPage::ClearAllData() {
    K_GUARD_BEGIN
    for (int32_t s = 0; s < kSections; ++s) {
        if (!m_abUpdate[s]) continue;
        // Cleared before UpdateBtnState is called, which would otherwise still find the old skill
        // and could put the button back into state 0 for it.
        m_anSkillID[s] = 0;
        if (m_apIcon[s]) m_apIcon[s]->ShowWindow(eShow_Hide, 0);
        UpdateBtnState();
        m_avecRowSkill[s].Resize(0);
        if (m_apList[s]) m_apList[s]->Reset();
        if (m_apDescription[s]) m_apDescription[s]->ClearDescription();
    }
    K_GUARD_END(u"KGuildSkillPage::ClearAllData")
}

// Rebuilds the list rows of flagged sections from the cached entries that pass the filter, then
// lowers the flag.
void KGuildSkillPage::UpdateSkillList() {
    K_GUARD_BEGIN
    for (int32_t s = 0; s < kSections; ++s) {
        if (!m_abUpdate[s]) continue;
        KListCtrl* list = m_apList[s];
        if (list) list->Reset();
        for (int32_t i = 0; i < m_avecEntry[s].Count(); ++i) {
            const SGuildSkillListEntry& entry = m_avecEntry[s][i];
            if (m_anFilter[s] != 0 && entry.nType != m_anFilter[s]) continue;
            if (list) {
                if (KListCtrl::ListItemPack* row = list->AddItem(KBasicString(), KBasicString(), 0, kRowHeight, 0, 0))
                    if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) cell->SetString(entry.strName);
            }
            // Keeps m_avecRowSkill in step with the list, so a clicked row can be turned back into
            // a skill id. With filter 2 and entries of types 1, 2, 2, rows 0 and 1 stand for
            // entries 1 and 2.
            m_avecRowSkill[s].PushBack(entry.nSkillID);
        }
        if (list) {
            list->UpdateScrollPosition();
            list->SetScrollPosition(0);
        }
        m_abUpdate[s] = 0;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KGuildSkillPage::UpdateSkillList")
}

// Both lists share this handler, and the section is found by comparing list pointers. Raising that
// section's flag is what makes UpdateSkillInfo fill its details.
void KGuildSkillPage::ListCtrl_CanSelClickCallback(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    if (list) list->SelectItem(row, 1, 1);
    for (int32_t s = 0; s < kSections; ++s) {
        if (m_apList[s] != list) continue;
        m_abUpdate[s] = 1;
        m_anRow[s] = row;
        // A row outside the list leaves the earlier id in place, and UpdateSkillInfo then stops at
        // its own check of m_anRow.
        if (row >= 0 && row < m_avecRowSkill[s].Count()) m_anSkillID[s] = m_avecRowSkill[s][row];
        break;
    }
    UpdateSkillInfo();
    K_GUARD_END(u"KGuildSkillPage::ListCtrl_CanSelClickCallback")
}

// Chooses the caption and state of the learn button for flagged sections. The button starts in
// state 2 and gets state 0 only when the main player's rank is listed in the skill's learn ranks.
void KGuildSkillPage::UpdateBtnState() {
    K_GUARD_BEGIN
    for (int32_t s = 0; s < kSections; ++s) {
        if (!m_abUpdate[s]) continue;
        KButtonBase* button = m_apLearnBtn[s];
        if (button) button->SetButtonDefaultState(2);
        const int32_t id = m_anSkillID[s];
        if (id == 0) return;
        const int32_t held = GuildSkillHeld(id, 1);
        const bool hasNext = CGuildSkillManager::Exists() && CGuildSkillManager::Instance()->IsGuildSkill(id, held + 1);
        // Three cases: nothing held gives 162, a held level with a further one in the table gives
        // 163, and the top level gives 58. Held level 3 with a row for level 4 gives 163; without
        // that row, 58, and the button stays in state 2.
        const int32_t caption = held == 0 ? 162 : hasNext ? 163 : 58;
        if (button) {
            const KColor white{255, 255, 255, 255};
            if (button->GetStaticTextCount() == 0) button->AddStaticText(GuildSkillUIText(caption), 0, 0, white, white);
            else button->SetStaticText(GuildSkillUIText(caption), 0);
        }
        if (caption == 58) return;
        // The learn ranks are read from the level 1 row for an unlearned skill and from the row of
        // the held level otherwise.
        const SGuildSkillRow* row = GuildSkillRowOf(id, held == 0 ? 1 : held);
        if (!row || !button) continue;
        const int32_t rank = GuildSkillMainRank();
        for (int32_t i = 0; i < row->vecLearnRank.Count(); ++i)
            if (row->vecLearnRank[i] == rank) {
                button->SetButtonDefaultState(0);
                break;
            }
    }
    K_GUARD_END(u"KGuildSkillPage::UpdateBtnState")
}

// Returns a copy, and a default entry when the section or the skill is not found, so callers need
// no null check.
SGuildSkillListEntry KGuildSkillPage::FindEntry(int32_t section, int32_t skillId) const {
    K_GUARD_BEGIN
    if (section >= 0 && section < kSections)
        for (int32_t i = 0; i < m_avecEntry[section].Count(); ++i)
            if (m_avecEntry[section][i].nSkillID == skillId) return m_avecEntry[section][i];
    return SGuildSkillListEntry{};
    K_GUARD_END(u"KGuildSkillPage::FindEntry")
}

// ---- learning ----

void KGuildSkillPage::OnLearn(int32_t section) {
    K_GUARD_BEGIN
    const int32_t id = m_anSkillID[section];
    if (id == 0 || !GuildSkillRecord(id, 1)) return;
    const SGuildSkillListEntry entry = FindEntry(section, id);
    KOrvanGuildSkillLearnConfirmDlg* confirm = KOrvanGuildSkillLearnConfirmDlg::Find();
    if (!confirm) return;
    // The page and the section's static handler are handed over together, so the confirmation
    // finds its way back to the right section.
    confirm->SetConfirmCallback(this, section == 0 ? &KGuildSkillPage::OnConfirmLearnGroupSkill
                                                   : &KGuildSkillPage::OnConfirmLearnPersonSkill);
    if (KGuildSkillRequire* panel = confirm->m_pRequire) {
        // Emptied first, or the requirements of a skill shown earlier would stay above the new
        // ones.
        panel->ClearRequire();
        for (const SGuildSkillRequireLine& line : entry.aNextLine)
            if (!line.strText.IsEmpty()) panel->AddRequire(line.strText, line.nValue);
        for (const SGuildSkillRequireItem& item : entry.aNextItem)
            if (item.dwItemID != 0) panel->AddRequireItem(item.dwItemID, item.nCount);
    }
    KWindowManager::Instance()->LockDialog(KOrvanGuildSkillLearnConfirmDlg::kKind, 0, 1, 0);
    confirm->ShowWindow(eShow_Display | eShow_Focus, 0);
    K_GUARD_END(u"KGuildSkillPage::OnLearn")
}

// Sends the learn request and returns 0, or -1 when a check or the send fails. The id and held
// level are read afresh, so the request follows the selection and level at the moment of
// confirming, not those at the opening of the dialog.
int KGuildSkillPage::OnConfirmLearn(int32_t section) {
    K_GUARD_BEGIN
    const int32_t id = m_anSkillID[section];
    if (id == 0 || !GuildSkillRecord(id, 1)) return -1;
    const int32_t held = GuildSkillHeld(id, 1);
    // An unlearned skill is asked for as level 1 with raise 0; held level 4 is asked for as level
    // 5 with raise 1.
    uint8_t level = 1, raise = 0;
    if (held > 0) {
        // The level travels in one byte, so 255 cannot be raised, and the next level must have a
        // skill record.
        if (held >= 255 || !GuildSkillRecord(id, held + 1)) return -1;
        level = uint8_t(held + 1);
        raise = 1;
    }
    CMessageWriter m;
    WriteProtoHeader(m, kLearnRoute, kGuildSkillMainType, kLearnSub);
    // The body is eight bytes: the id in four, the level, the raise mark, and two zero bytes.
    // Field order and widths are part of the message format.
    m.WriteU32(uint32_t(id));
    m.WriteU8(level);
    m.WriteU8(raise);
    m.WriteZeros(2);
    return SendGameMessage(m, false) < 0 ? -1 : 0;
    K_GUARD_END(u"KGuildSkillPage::OnConfirmLearn")
}

// The dialog hands the page back as a plain window pointer. The cast gives null for a null pointer
// or another window type, and then nothing is sent.
void KGuildSkillPage::OnConfirmLearnGroupSkill(KWindowBase* page) {
    K_GUARD_BEGIN
    if (auto* self = dynamic_cast<KGuildSkillPage*>(page)) self->OnConfirmLearn(0);
    K_GUARD_END(u"KGuildSkillPage::OnConfirmLearnGroupSkill")
}

void KGuildSkillPage::OnConfirmLearnPersonSkill(KWindowBase* page) {
    K_GUARD_BEGIN
    if (auto* self = dynamic_cast<KGuildSkillPage*>(page)) self->OnConfirmLearn(1);
    K_GUARD_END(u"KGuildSkillPage::OnConfirmLearnPersonSkill")
}

void KGuildSkillPage::OnClose() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    // The two versions of the setup window have different kinds, so the same switch that picks
    // between them has to decide which one to hide.
    const uint16_t kind = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWGUILDSETUPUI) ? KOrvanGuildSetupDlg_CN::kKind
                                                                                   : KOrvanGuildSetupDlg::kKind;
    KWindowManager::Instance()->ShowDialog(eShow_Hide, kind, 0);
    K_GUARD_END(u"KGuildSkillPage::OnClose")
}

// ---- learned icons ----

void KGuildSkillPage::ShowSlot(KSkillInfo* slot, int32_t skillId, int32_t level) {
    K_GUARD_BEGIN
    if (!slot || !GuildSkillRecord(skillId, level)) return;
    slot->SetMaxLv(uint8_t(level));
    slot->UpdateIconInfo(uint16_t(skillId), m_pParent);
    slot->SetIconSubID(2);
    slot->ShowWindow(eShow_Display | eShow_Focus, 0);
    slot->RefreshBtnState();
    K_GUARD_END(u"KGuildSkillPage::ShowSlot")
}

// Despite its name it also refills the learned icons of both sections. Other players are ignored.
// All slots are hidden first, so without a guild the page ends up with no icons.
void KGuildSkillPage::ClearSkillInfo_Group(KPlayerBase* player) {
    K_GUARD_BEGIN
    const KPlayerFace face(player);
    if (!face.IsMainPlayer()) return;
    for (auto& slots : m_aapSlot)
        for (KSkillInfo* slot : slots)
            if (slot) slot->ShowWindow(eShow_Hide, 0);
    const CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    if (!guild || !guild->m_bHasGuild || !guild->m_pGuildInfo) return;
    const auto& learned = guild->m_vecGuildSkill;
    if (learned.size() > size_t(kSlots))
        GuildSkillLog(u"KGuildSkillPage::ClearSkillInfo_Group() %d guild skills, %d shown\n", int32_t(learned.size()),
                      kSlots);
    // Counts down with an unsigned index: the test comes before the decrement, so the loop ends
    // after slot 0 and an empty list runs no pass.
    for (size_t i = std::min(learned.size(), size_t(kSlots)); i-- > 0;)
        ShowSlot(m_aapSlot[0][i], int32_t(learned[i].dwSkillID), learned[i].byLevel);
    const SPlayerGuildState& state = *face.GuildState();
    const int32_t copied = std::min(state.m_vecGuildSkill.Count(), kSlots);
    // The player's own state is written over the guild manager's list, slot by slot. With five
    // skills from the manager and three from the state, slots 0 to 2 show the state's and slots 3
    // and 4 keep the manager's.
    for (int32_t i = 0; i < copied; ++i)
        ShowSlot(m_aapSlot[0][i], state.m_vecGuildSkill[i].nSkillID, state.m_vecGuildSkill[i].nLevel);
    const int32_t own = state.m_vecPersonalGuildSkill.Count();
    if (own > kSlots)
        GuildSkillLog(u"KGuildSkillPage::ClearSkillInfo_Group() %d personal guild skills, %d shown\n", own, kSlots);
    for (int32_t i = 0; i < std::min(own, kSlots); ++i)
        ShowSlot(m_aapSlot[1][i], state.m_vecPersonalGuildSkill[i].nSkillID,
                 state.m_vecPersonalGuildSkill[i].nLevel);
    m_abUpdate[0] = m_abUpdate[1] = 1;
    UpdateSkillInfo();
    RefreshUI();
    // UpdateSkillInfo can return early with a flag still raised, so both are lowered here; a
    // leftover flag would draw that section into the next update.
    m_abUpdate[0] = m_abUpdate[1] = 0;
    K_GUARD_END(u"KGuildSkillPage::ClearSkillInfo_Group")
}

// ---- details ----

void KGuildSkillPage::UpdateSkillInfo() {
    K_GUARD_BEGIN
    for (int32_t s = 0; s < kSections; ++s) {
        if (!m_abUpdate[s] || m_anSkillID[s] == 0) {
            m_abUpdate[s] = 0;
            continue;
        }
        if (m_anRow[s] < 0 || m_anRow[s] >= m_avecRowSkill[s].Count()) return;
        const int32_t id = m_anSkillID[s];
        // Passes 0 for checkRank, while the button and the learn request pass 1.
        const int32_t held = GuildSkillHeld(id, 0);
        KGuildSkillDescription* d = m_apDescription[s];
        if (d) d->ClearDescription();
        const SGuildSkillListEntry entry = FindEntry(s, id);
        const SSkillAttr* first = GuildSkillRecord(id, 1);
        if (!first) return;
        if (auto* icon = dynamic_cast<KPictureBase*>(m_apIcon[s])) icon->SetPic(first->strIconName);
        if (m_apIcon[s]) m_apIcon[s]->ShowWindow(eShow_Display, 0);
        // Must run while the section's flag is still up, because UpdateBtnState skips sections
        // without it.
        UpdateBtnState();
        if (!d) {
            m_abUpdate[s] = 0;
            continue;
        }
        d->m_strName = first->strName;
        d->m_strLevel = GuildSkillText(1121) + u" " + GuildSkillDecimal(held);
        // Shared by the current and next level. A skill with an HP cost shows that cost and no MP
        // cost; otherwise the MP cost is shown, even when it is 0.
        auto values = [](const SSkillAttr& skill, KBasicString& need, KBasicString& cool, KBasicString& cast) {
            need = skill.wCostHP != 0 ? GuildSkillDecimal(skill.wCostHP) + GuildSkillText(1125)
                                      : GuildSkillDecimal(skill.wCostMP) + GuildSkillText(1126);
            cool = CoolDownText(skill.fCoolDown);
            cast = CastTimeText(skill.fCastTime);
        };
        // When level 0 has no record, an unlearned skill skips this block and shows just its name,
        // level and next level part.
        if (const SSkillAttr* now = GuildSkillRecord(id, held)) {
            // A held level without a guild skill row shows the skill
            // record's lines alone (no rank, no type).
            if (const SGuildSkillRow* row = GuildSkillRowOf(now->wSkillID, now->byLev)) {
                if (s == 0) d->m_strUserRank = RankText(row->vecRank);
                if (row->nKind == eGST_Group) d->SetTypeText(TypeText(0, row->nType));
                else if (row->nKind == eGST_Person) d->SetLimitText(TypeText(1, row->nType));
            }
            if (d->m_pRequire) {
                for (const SGuildSkillRequireLine& line : entry.aCurLine)
                    if (!line.strText.IsEmpty()) d->m_pRequire->AddRequire(line.strText, line.nValue);
                for (const SGuildSkillRequireItem& item : entry.aCurItem)
                    if (item.dwItemID != 0) d->m_pRequire->AddRequireItem(item.dwItemID, item.nCount);
            }
            d->SetSkillInfo(now->strMemo);
            values(*now, d->m_strRequireValue, d->m_strCoolDown, d->m_strCastTime);
        }
        const SSkillAttr* next = held < 255 ? GuildSkillRecord(id, held + 1) : nullptr;
        const SGuildSkillRow* nextRow = next ? GuildSkillRowOf(id, held + 1) : nullptr;
        // The next level part needs both a skill record and a guild skill row, so it is left empty
        // at the top level.
        if (next && nextRow) {
            d->m_strNextHeader = GuildSkillText(1123);
            // Personal skills show nRequireB as a single value, while guild skills list nRequireB
            // and then nRequireA in the panel. Amounts of 0 are left out, and needed items are
            // added for both sections.
            if (s == 1) {
                if (nextRow->nRequireB > 0) d->m_strPersonValue = GuildSkillDecimal(nextRow->nRequireB);
            } else if (d->m_pNextRequire) {
                if (nextRow->nRequireB > 0) d->m_pNextRequire->AddRequire(GuildSkillText(3113), nextRow->nRequireB);
                if (nextRow->nRequireA > 0) d->m_pNextRequire->AddRequire(GuildSkillText(3112), nextRow->nRequireA);
            }
            if (d->m_pNextRequire)
                for (int32_t i = 0; i < nextRow->vecNeedItem.Count(); ++i)
                    d->m_pNextRequire->AddRequireItem(nextRow->vecNeedItem[i].dwItemID,
                                                      int32_t(nextRow->vecNeedItem[i].dwCount));
            if (s == 0) {
                d->m_strLearnRank = RankText(nextRow->vecLearnRank);
                d->m_strNextUserRank = RankText(nextRow->vecRank);
            }
            if (nextRow->nKind == eGST_Group || nextRow->nKind == eGST_Person) d->SetLimitText(TypeText(nextRow->nKind, nextRow->nType));
            d->SetNextLvSkillInfo(next->strMemo);
            values(*next, d->m_strNextRequireValue, d->m_strNextCoolDown, d->m_strNextCastTime);
        }
        // Comes last because it measures the texts, panels and editors filled above.
        d->CalcTotalHeight();
        m_abUpdate[s] = 0;
    }
    K_GUARD_END(u"KGuildSkillPage::UpdateSkillInfo")
}
