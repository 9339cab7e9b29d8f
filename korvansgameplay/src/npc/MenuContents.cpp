// The ten contents of the NPC function menu. Each lists the sub-functions
// its NPC names under the function and acts on a click by the entry's own
// function id (the rent floor is function - 108, the training level
// function - 94, ...), so an NPC that leaves a sub-function out still gets
// the right action on every button; an entry that is no sub-function of the
// content is shown disabled (docs/npc-functions.md).
#include <memory>
#include <utility>
#include <vector>

#include "base/GuildHooks.h"
#include "base/ItemMergeWindowHooks.h"
#include "base/ItemTableHooks.h"
#include "base/KPlayerFace.h"
#include "base/PetChoiceWindowHooks.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "npc/KOrvanCommonMenuDlg.h"
#include "npc/KOrvanNPCPayViewDataDlg.h"
#include "pawn/KPawnBase.h"
#include "ui/HelpInfoManager.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"
#include "world/KNPCDescribe.h"

namespace {


// A missing manager or option table reads as 0. The menus then offer the least: the guild rent
// content hides all its floors, and the item merge content keeps only function 104.
int32_t McOption(int number) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::Exists() || !CSysFunctionManager::Instance()->m_pFunctionOption) return 0;
    return CSysFunctionManager::Instance()->m_pFunctionOption->GetValue(number);
    K_GUARD_END(u"McOption")
}

// May return null, so each caller tests the result before using it.
KWindowManager* McWindows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

void McHideExclusive() {
    K_GUARD_BEGIN
    if (KWindowManager* windows = McWindows()) windows->HideAllExclusiveDialog(0);
    K_GUARD_END(u"McHideExclusive")
}

// The hiding comes first; done after the show, it could close the dialog just opened.
void McOpen(uint16_t dialog) {
    K_GUARD_BEGIN
    McHideExclusive();
    if (KWindowManager* windows = McWindows()) windows->ShowDialog(eShow_Show, dialog, 0);
    K_GUARD_END(u"McOpen")
}

void McDisable(KTextButton* button) {
    K_GUARD_BEGIN
    if (button) button->ForceButtonState(eButtonState_Disabled);
    K_GUARD_END(u"McDisable")
}

// The contents whose entries are their sub-functions: each entry is filled,
// and enabled only when it is one of the content's.
class SubFunctionContent : public MenuContent {
public:
    // Works on the shorter of the two lists: with five buttons and three entries, the last two
    // buttons are not touched here.
    void AddCommonMenu(std::vector<KTextButton*> buttons, SStaticText* format) override {
        K_GUARD_BEGIN
        const int32_t count = std::min<int32_t>(int32_t(buttons.size()), int32_t(m_vecEntryText.size()));
        for (int32_t i = 0; i < count; ++i) {
            FillButton(buttons[size_t(i)], i, format);
            // Disabled after the fill, so that the state set here is the last one.
            if (!IsSubFunction(m_vecEntryFunc[size_t(i)])) McDisable(buttons[size_t(i)]);
        }
        K_GUARD_END(u"SubFunctionContent::AddCommonMenu")
    }
    // The function is tested again at the click, so an entry shown disabled does nothing even if a
    // command for it arrives. The result is 0 either way.
    int OnCommand(int32_t index) override {
        K_GUARD_BEGIN
        const int32_t function = EntryFunction(index);
        if (IsSubFunction(function)) Act(function);
        return 0;
        K_GUARD_END(u"SubFunctionContent::OnCommand")
    }

protected:
    // Decides both which buttons are enabled and which clicks are carried out, so menu and action
    // cannot disagree.
    virtual bool IsSubFunction(int32_t function) const = 0;
    // Called only with a function that IsSubFunction accepted. The overrides rely on this when
    // they subtract a base number and use the result as an index, or let the last case stand
    // without a test.
    virtual void Act(int32_t function) = 0;
};

// Function 80 toggles an NPC view of the main player; 81 opens the pay window for the NPC being
// talked to.
class SoldiersPayMenuContent : public SubFunctionContent {
protected:
    bool IsSubFunction(int32_t f) const override { return f == 80 || f == 81; }
    void Act(int32_t f) override {
        K_GUARD_BEGIN
        KPawnBase* npc = GetTalkNPC();
        if (f == 80) {
            KPlayerFace::MainPlayer().ToggleNpcFuncView(2, 24, 1);
            return;
        }
        // The exclusive dialogs are hidden before the checks below, so they close even when the
        // pay window or the NPC is missing.
        McHideExclusive();
        KOrvanNPCPayViewDataDlg* view = KOrvanNPCPayViewDataDlg::Find();
        if (!view || !npc) return;
        // The NPC is set before the window is shown, so that it does not open with the data of
        // another one.
        view->SetNPCDescription(npc);
        view->ShowWindow(eShow_Show, 0);
        K_GUARD_END(u"SoldiersPayMenuContent::Act")
    }
};

// The entries here are indices of help groups named in the NPC's describe data, not function ids,
// which is why this content does not use the sub-function base.
class GuideMenuContent : public MenuContent {
public:
    // Counts only entries that pass Valid, so no button is reserved for a group that is missing or
    // not visible.
    int32_t GetButtonNum() override {
        K_GUARD_BEGIN
        KNPCDescribe* describe = DescribeOf(GetTalkNPC());
        if (!describe) return 0;
        const int32_t n = Count(*describe);
        int32_t valid = 0;
        for (int32_t j = 0; j < n; ++j)
            if (Valid(EntryAt(*describe, j))) ++valid;
        return valid;
        K_GUARD_END(u"GuideMenuContent::GetButtonNum")
    }
    void AddCommonMenu(std::vector<KTextButton*> buttons, SStaticText* format) override {
        K_GUARD_BEGIN
        KNPCDescribe* describe = DescribeOf(GetTalkNPC());
        if (!describe || !CHelpInfoManager::Exists()) return;
        const int32_t entries = int32_t(CHelpInfoManager::Instance()->m_vecGroups.size());
        size_t next = 0;
        for (int32_t j = 0; j < entries && next < buttons.size(); ++j) {
            const int32_t h = EntryAt(*describe, j);
            if (!Valid(h)) continue;
            // The button index moves on only for valid entries, so there are no gaps: entries 4,
            // -1 and 7, with groups 4 and 7 visible, take buttons 0 and 1. A null button still
            // uses up its entry.
            KTextButton* button = buttons[next++];
            if (!button) continue;
            // The caption is a copy, so the title of one group does not end up in the caller's
            // format.
            SStaticText caption = format ? *format : SStaticText();
            caption.m_strText = CHelpInfoManager::Instance()->m_vecGroups[size_t(h)]->m_strTitle;
            button->SetTxt(caption, 6, 6);
            button->m_wCommand = 30;
            // The button carries the group index itself, and OnCommand reads its argument as such
            // an index.
            button->m_nParam = h;
            button->SetButtonDefaultState(0);
            button->ShowWindow(eShow_Show, 0);
        }
        K_GUARD_END(u"GuideMenuContent::AddCommonMenu")
    }
    // Opens the help window of the loaded region and turns to the first item of the group. With an
    // invalid index the window still opens, but without a jump.
    int OnCommand(int32_t h) override {
        K_GUARD_BEGIN
        KWindowManager* windows = McWindows();
        const uint16_t kind = KSystemConfig::IsEnglishRegionLoaded() ? KOrvanHelpExtendDlg::kKind : KOrvanHelpDlg::kKind;
        // Both help windows are looked up through their common base class, so the jump below is
        // the same for either.
        auto* help = windows ? windows->FindDialog<KOrvanHelpVirClass>(kind) : nullptr;
        if (!help) return 0;
        windows->ShowDialog(eShow_Show, kind, 0);
        if (!Valid(h)) return 0;
        const SHelpGroup& group = *CHelpInfoManager::Instance()->m_vecGroups[size_t(h)];
        // The tag is the group title and the title of its first item, joined by a backslash; "A"
        // and "B" give "A\B". A group without items has no tag to go to.
        if (!group.m_vecItems.empty() && group.m_vecItems[0])
            help->GotoHelpTag(group.m_strTitle + KBasicString(u"\\") + group.m_vecItems[0]->m_strTitle, u'\\');
        return 0;
        K_GUARD_END(u"GuideMenuContent::OnCommand")
    }

private:
    // A missing key gives 0, and so does a negative number, so the loop in GetButtonNum simply
    // does not run.
    static int32_t Count(KNPCDescribe& describe) {
        K_GUARD_BEGIN
        KBasicString value;
        if (describe.GetVarValue(KBasicString(u"GUIDE"), KBasicString(u"SECMENUNUM"), value) != KCONFIG_FOUND) return 0;
        return std::max(0, value.ToInt());
        K_GUARD_END(u"GuideMenuContent::Count")
    }
    // The key is the fixed name with the index added: j = 3 reads SECMENUTEXTID3. A missing key
    // gives -1, which Valid refuses, so a hole in the data is skipped.
    static int32_t EntryAt(KNPCDescribe& describe, int32_t j) {
        K_GUARD_BEGIN
        KStringStream key(u"SECMENUTEXTID");
        key << j;
        KBasicString value;
        if (describe.GetVarValue(KBasicString(u"GUIDE"), key, value) != KCONFIG_FOUND) return -1;
        return value.ToInt();
        K_GUARD_END(u"GuideMenuContent::EntryAt")
    }
    // The range is tested before the pointer, and the pointer before the flag. Callers index
    // m_vecGroups directly once this returns true.
    static bool Valid(int32_t h) {
        K_GUARD_BEGIN
        if (h < 0 || !CHelpInfoManager::Exists()) return false;
        const auto& groups = CHelpInfoManager::Instance()->m_vecGroups;
        return h < int32_t(groups.size()) && groups[size_t(h)] && groups[size_t(h)]->m_bVisible;
        K_GUARD_END(u"GuideMenuContent::Valid")
    }
};

// Function 93 opens the storage; 94 asks for the rent state instead of opening anything itself.
class CGuildStorageMenuContent : public SubFunctionContent {
protected:
    bool IsSubFunction(int32_t f) const override { return f == 93 || f == 94; }
    void Act(int32_t f) override {
        K_GUARD_BEGIN
        if (f == 93)
            SGuildHooks::OpenStorage();
        else
            SGuildHooks::AskStorageRentState();
        K_GUARD_END(u"CGuildStorageMenuContent::Act")
    }
};

class CGuildStorageRentMenuContent : public SubFunctionContent {
public:
    // The base fills and disables first; this pass then adjusts the rent floors. Functions 108 to
    // 111 stand for floors 0 to 3.
    void AddCommonMenu(std::vector<KTextButton*> buttons, SStaticText* format) override {
        K_GUARD_BEGIN
        SubFunctionContent::AddCommonMenu(buttons, format);
        const int32_t pages = McOption(FO_MAXGUILDSTORAGEPAGE);
        const int32_t count = std::min<int32_t>(int32_t(buttons.size()), int32_t(m_vecEntryText.size()));
        for (int32_t i = 0; i < count; ++i) {
            KTextButton* button = buttons[size_t(i)];
            const int32_t floor = m_vecEntryFunc[size_t(i)] - 108;
            // Entries that are not floors are left as the base made them, since their number minus
            // 108 means nothing.
            if (!button || !IsSubFunction(m_vecEntryFunc[size_t(i)])) continue;
            if (SItemTableHooks::GuildRentState(floor) == 1) McDisable(button);
            // Floors count from 0 and the option counts pages: with 2 pages, floors 0 and 1 stay,
            // and floor 2 is hidden because 2 + 1 > 2.
            if (floor + 1 > pages) button->ShowWindow(eShow_Hide, 0);
        }
        K_GUARD_END(u"CGuildStorageRentMenuContent::AddCommonMenu")
    }

protected:
    bool IsSubFunction(int32_t f) const override { return f >= 108 && f <= 111; }
    void Act(int32_t f) override {
        K_GUARD_BEGIN
        SGuildHooks::RentStorage(f - 108);
        K_GUARD_END(u"CGuildStorageRentMenuContent::Act")
    }
};

class CEquipMountMenuContent : public SubFunctionContent {
public:
    void AddCommonMenu(std::vector<KTextButton*> buttons, SStaticText* format) override {
        K_GUARD_BEGIN
        SubFunctionContent::AddCommonMenu(buttons, format);
        // Only function 84 depends on this switch. IsSubFunction reads the same switch, so while
        // it is off the button is hidden and its command is refused as well.
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLEDISMOUNTSTONE)) return;
        for (size_t i = 0; i < buttons.size() && i < m_vecEntryFunc.size(); ++i)
            if (buttons[i] && m_vecEntryFunc[i] == 84) {
                McDisable(buttons[i]);
                buttons[i]->m_bHidden = 1;
            }
        K_GUARD_END(u"CEquipMountMenuContent::AddCommonMenu")
    }

protected:
    bool IsSubFunction(int32_t f) const override {
        K_GUARD_BEGIN
        return f == 82 || f == 83 || (f == 84 && CSysFunctionManager::IsSwitchOn(FO_ENABLEDISMOUNTSTONE));
        K_GUARD_END(u"CEquipMountMenuContent::IsSubFunction")
    }
    // The last number needs no test of its own: IsSubFunction lets through 82, 83 and 84 only, so
    // what remains is 84. Function 82 has a window of its own for the English region.
    void Act(int32_t f) override { McOpen(f == 82 ? (KSystemConfig::IsEnglishRegionLoaded() ? 817 : 801) : f == 83 ? 800 : 803); }
};

// The PK-ground warps: the warp points come from the NPC's describe data
// at every build of the menu.
class CPKGroundMenuContent : public SubFunctionContent {
public:
    explicit CPKGroundMenuContent(int32_t function) : m_nFunction(function) {}
    void InitMenuContentData() override {
        K_GUARD_BEGIN
        KOrvanCommonMenuDlg* window = KOrvanCommonMenuDlg::Find();
        // Without the menu window or the NPC the entries stay as they were.
        if (!window || !GetTalkNPC()) return;
        LoadEntries(window->GetNPCFunc());
        // The three warps at most: a describe naming more lists none, so
        // that the buttons do not keep the entries of the last menu shown.
        if (m_vecEntryText.size() > 3) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                                u"CPKGroundMenuContent: %d entries under function %d, at most 3: none shown\n",
                                                int32_t(m_vecEntryText.size()), window->GetNPCFunc());
            // Both vectors are emptied together, because text and function belong to each other by
            // index.
            m_vecEntryText.clear();
            m_vecEntryFunc.clear();
        }
        K_GUARD_END(u"CPKGroundMenuContent::InitMenuContentData")
    }
    void AddCommonMenu(std::vector<KTextButton*> buttons, SStaticText* format) override {
        K_GUARD_BEGIN
        KPawnBase* npc = GetTalkNPC();
        // Cleared before any return, so that the warp points of the NPC shown before cannot be
        // sent for this one. A point the describe data lacks stays 0.
        for (int32_t& point : m_arrWarpPoint) point = 0;
        KNPCDescribe* describe = DescribeOf(npc);
        if (!describe || m_vecEntryText.size() != m_vecEntryFunc.size() || m_vecEntryText.size() > 3) return;
        SubFunctionContent::AddCommonMenu(buttons, format);
        // Indexed by function - 85, like m_arrWarpPoint: 85 reads the first section, 87 the last.
        // A changed order here would send the wrong point for a button.
        static const char16_t* const kSections[] = {u"PKGWARPINSIDE", u"PKGWARPOUTSIDE", u"PKGWARPWARPOUTFROMPKG"};
        for (size_t i = 0; i < m_vecEntryFunc.size(); ++i) {
            const int32_t f = m_vecEntryFunc[i];
            if (!IsSubFunction(f)) continue;
            KBasicString value;
            if (describe->GetVarValue(KBasicString(kSections[f - 85]), KBasicString(u"WARPPOINT"), value) == KCONFIG_FOUND)
                m_arrWarpPoint[f - 85] = value.ToInt();
        }
        K_GUARD_END(u"CPKGroundMenuContent::AddCommonMenu")
    }

    // Filled by AddCommonMenu and read by Act, so the menu has to be built before a click can send
    // a proper point.
    int32_t m_arrWarpPoint[3] = {};
    int32_t m_nFunction = 45;

protected:
    bool IsSubFunction(int32_t f) const override { return f >= 85 && f <= 87; }
    // The body takes 8 bytes: a zero, the choice from 0 to 2, two zeros, and the warp point as 32
    // bits at offset 4. Function 86 sends choice 1 with the second point.
    void Act(int32_t f) override {
        K_GUARD_BEGIN
        const int32_t choice = f - 85;
        CMessageWriter message;
        WriteProtoHeader(message, eDestServerType_Game, 34, 11);
        message.WriteU8(0);
        message.WriteU8(uint8_t(choice));
        message.WriteZeros(2);
        message.WriteU32(uint32_t(m_arrWarpPoint[choice]));
        SendGameMessage(message, false);
        K_GUARD_END(u"CPKGroundMenuContent::Act")
    }
};

class CPetTradeMenuContent : public SubFunctionContent {
protected:
    bool IsSubFunction(int32_t f) const override { return f >= 88 && f <= 92; }
    // Functions 90 and 92 share one pet choice window, told apart by the flag, which is true for
    // 90. The others open a dialog by number: 88 opens 1045, 89 opens 1041, and 91 opens 1052 or
    // 1046 depending on the evolution switch.
    void Act(int32_t f) override {
        K_GUARD_BEGIN
        KWindowManager* windows = McWindows();
        if (!windows) return;
        if (f == 90 || f == 92) {
            McHideExclusive();
            SPetChoiceWindowHooks::OpenPetChoice(f == 90);
            return;
        }
        const uint16_t kind =
            f == 88 ? 1045 : f == 89 ? 1041 : CSysFunctionManager::IsSwitchOn(FO_ENABLENEWPETEVOLUTION) ? 1052 : 1046;
        McHideExclusive();
        KDialogBase* dialog = windows->GetDialog(kind);
        // A dialog that is still visible after the hiding is left alone, so it is not shown a
        // second time.
        if (dialog && !dialog->IsVisible()) dialog->ShowWindow(eShow_Show, 0);
        K_GUARD_END(u"CPetTradeMenuContent::Act")
    }
};

class CPetTrainingMenuContent : public SubFunctionContent {
public:
    void InitMenuContentData() override {
        K_GUARD_BEGIN
        KOrvanCommonMenuDlg* window = KOrvanCommonMenuDlg::Find();
        if (!window || !GetTalkNPC()) return;
        LoadEntries(window->GetNPCFunc());
        // Nine entries fit the nine functions 95 to 103. Longer lists are cut rather than emptied,
        // and both vectors are cut alike so that their indices keep matching.
        if (m_vecEntryText.size() > 9) {
            m_vecEntryText.resize(9);
            m_vecEntryFunc.resize(9);
        }
        K_GUARD_END(u"CPetTrainingMenuContent::InitMenuContentData")
    }

protected:
    bool IsSubFunction(int32_t f) const override { return f >= 95 && f <= 103; }
    // The level sent runs from 1 to 9: function 95 sends 1 and 103 sends 9, so the value fits the
    // byte.
    void Act(int32_t f) override {
        K_GUARD_BEGIN
        KPlayerFace::MainPlayer().C2SPetInstanceWarp(uint8_t(f - 94));
        K_GUARD_END(u"CPetTrainingMenuContent::Act")
    }
};

class CItemMergeMenuContent : public SubFunctionContent {
public:
    void InitMenuContentData() override {
        K_GUARD_BEGIN
        KOrvanCommonMenuDlg* window = KOrvanCommonMenuDlg::Find();
        if (!window || !GetTalkNPC()) return;
        LoadEntries(window->GetNPCFunc());
        // At most three entries are kept, one for each merge kind; the rest of a longer list is
        // dropped.
        if (m_vecEntryText.size() > 3) {
            m_vecEntryText.resize(3);
            m_vecEntryFunc.resize(3);
        }
        K_GUARD_END(u"CItemMergeMenuContent::InitMenuContentData")
    }
    // The base only disables what is not offered; this pass hides those buttons as well, so a kind
    // that the option leaves out is not seen.
    void AddCommonMenu(std::vector<KTextButton*> buttons, SStaticText* format) override {
        K_GUARD_BEGIN
        SubFunctionContent::AddCommonMenu(buttons, format);
        for (size_t i = 0; i < buttons.size() && i < m_vecEntryFunc.size(); ++i)
            if (buttons[i] && !IsSubFunction(m_vecEntryFunc[i])) buttons[i]->ShowWindow(eShow_Hide, 0);
        K_GUARD_END(u"CItemMergeMenuContent::AddCommonMenu")
    }

protected:
    // The option is the number of kinds on offer: 1 allows 104, 2 adds 105 and 3 adds 106.
    // Function 104 does not depend on it.
    bool IsSubFunction(int32_t f) const override {
        K_GUARD_BEGIN
        const int32_t kinds = McOption(FO_MAXITEMMERGEKIND);
        return f == 104 || (f == 105 && kinds > 1) || (f == 106 && kinds > 2);
        K_GUARD_END(u"CItemMergeMenuContent::IsSubFunction")
    }
    // The kind passed on counts from 0: function 104 gives 0, and 106 gives 2. The merge switch
    // picks which of the two windows gets it and is shown.
    void Act(int32_t f) override {
        K_GUARD_BEGIN
        McHideExclusive();
        KWindowManager* windows = McWindows();
        if (!windows) return;
        const uint16_t kind = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMERGESYSTEM) ? 815 : 769;
        // The kind is set before the window shows (window 815 only).
        SItemMergeWindowHooks::SetMergeKind(windows->GetDialog(kind), f - 104);
        windows->ShowDialog(eShow_Show, kind, 0);
        K_GUARD_END(u"CItemMergeMenuContent::Act")
    }
};

}  // namespace

// Pairs each function number with the content that builds its menu, and hands the contents over to
// the caller. A new content has to be added here to be part of the list.
std::vector<std::pair<int32_t, std::unique_ptr<MenuContent>>> MakeMenuContents() {
    std::vector<std::pair<int32_t, std::unique_ptr<MenuContent>>> out;
    out.emplace_back(24, std::make_unique<SoldiersPayMenuContent>());
    out.emplace_back(30, std::make_unique<GuideMenuContent>());
    out.emplace_back(35, std::make_unique<CGuildStorageMenuContent>());
    // The number 94 has two roles: it is the key of the rent menu here and also an entry inside
    // the guild storage content, where it asks for the rent state.
    out.emplace_back(94, std::make_unique<CGuildStorageRentMenuContent>());
    out.emplace_back(34, std::make_unique<CEquipMountMenuContent>());
    // Functions 45 and 46 use the same class but separate objects, so each keeps its own entries
    // and warp points.
    out.emplace_back(45, std::make_unique<CPKGroundMenuContent>(45));
    out.emplace_back(46, std::make_unique<CPKGroundMenuContent>(46));
    out.emplace_back(54, std::make_unique<CPetTradeMenuContent>());
    out.emplace_back(63, std::make_unique<CPetTrainingMenuContent>());
    out.emplace_back(6, std::make_unique<CItemMergeMenuContent>());
    return out;
}
