// The ten contents of the common option window: the revive choices after
// death (ordinary, battle, angel-only, PK, activity PK, guild contest), the
// pet revive, the common-instance question, the new character's tutorial
// choice and the end of a tutorial lesson (docs/npc-functions.md).
#include <memory>
#include <utility>
#include <vector>

#include "base/KPlayerFace.h"
#include "base/SysFunctionManager.h"
#include "base/TutorialChoiceHooks.h"
#include "bridge/GameClientBridge.h"
#include "character/KOrvanCharStateDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "npc/KOrvanCommonOptionDlg.h"
#include "pawn/KPlayerController.h"
#include "skills/KOrvanSkillTreeDlg.h"
#include "ui/KWindowManager.h"

namespace {

constexpr const char16_t* OckContentSource = u"OptionContents.cpp";
constexpr uint32_t OckLeftClick = 1;
// Mode sent for an accepted option that has no value of its own, such as option 0 of the ordinary
// revive window.
constexpr uint16_t OckUnnamedRevive = 4097;

KPlayerFace OcMain() {
    K_GUARD_BEGIN
    return KPlayerFace::MainPlayer();
    K_GUARD_END(u"OcMain")
}

// Only the low 16 bits decide, so 0x00050001 counts as a click and 0x00010002 does not.
bool OcIsClick(uint32_t command) { return (command & 0xFFFF) == OckLeftClick; }
// Option numbers live in the low byte, so 0x0152 reads as 0x52 and a number above 255 would be
// cut. Each content with a numbered range keeps to its own block: 17 and 18 for the instance, 49
// and 50 for the new character, 129 to 132 for the pet.
uint8_t OcOptionOf(intptr_t param) { return uint8_t(param & 0xFF); }

void OcRevive(uint16_t mode) {
    K_GUARD_BEGIN
    OcMain().C2SRevive(mode);
    K_GUARD_END(u"OcRevive")
}

// The revive contents keep their countdown and lose the openers' options.
class OcReviveBase : public OptionContent {
public:
    // Drops the options alone. Timer lines and tips set up by InitOptionContentData stay, so they
    // need not be added again for the next opener.
    void ClearDynamicContent() override {
        K_GUARD_BEGIN
        ClearOptions();
        K_GUARD_END(u"OcReviveBase::ClearDynamicContent")
    }
    // Cancelling sends nothing: closing the window this way must not choose a revive mode for the
    // player.
    void OnCancel() override {}

protected:
    // Shared setup for the contents with a countdown. The base initialisation runs first, so
    // whatever it resets cannot wipe the timer, the area and the line set after it. Callers that
    // add tips do so after this call for the same reason.
    void InitRevive(uint32_t line, int32_t areaHeight) {
        K_GUARD_BEGIN
        OptionContent::InitOptionContentData();
        m_fTimer = 300.0f;
        m_nAreaHeight = areaHeight;
        m_nAreaY = 17;
        AddTimerLine(line);
        K_GUARD_END(u"OcReviveBase::InitRevive")
    }
};

class ReviveOptionContent : public OcReviveBase {
public:
    uint32_t GetOptionKind() override { return KOrvanCommonOptionDlg::eOption_Revive; }
    int32_t GetWindowHeight() override {
        // The English region needs 16 more, 188 against 172. InitOptionContentData makes the area
        // larger by the same 16, 64 against 48, so the two pairs should change together.
        K_GUARD_BEGIN
        return KSystemConfig::IsEnglishRegionLoaded() ? 188 : 172;
        K_GUARD_END(u"ReviveOptionContent::GetWindowHeight")
    }
    void InitOptionContentData() override {
        K_GUARD_BEGIN
        InitRevive(12001, KSystemConfig::IsEnglishRegionLoaded() ? 64 : 48);
        // The tip is left out in the English region. Elsewhere only its x position varies: 20 for
        // region 2 and 115 for the others.
        if (!KSystemConfig::IsEnglishRegionLoaded())
            AddTip(12010, KSystemConfig::LoadedRegionNo() == 2 ? 20 : 115, 33, KColor{255, 0, 204, 255});
        K_GUARD_END(u"ReviveOptionContent::InitOptionContentData")
    }
    // On show, the point reduction views of the skill tree and of the character window are closed.
    // The hide call returns at once, and a window that is not found is skipped.
    void OnShowWindow(int32_t shown) override {
        K_GUARD_BEGIN
        if (!shown || !KWindowManager::Exists()) return;
        KWindowManager* windows = KWindowManager::Instance();
        if (auto* tree = windows->FindDialog<KOrvanSkillTreeDlg>(KOrvanSkillTreeDlg::kKind)) tree->ClosePointReductionUI();
        // The switch decides which of two window kinds is looked up. Either one is then handled
        // through KOrvanCharStateDlg, so the extended window has to remain usable as that type.
        const uint16_t state = CSysFunctionManager::IsSwitchOn(FO_ENABLEEXTNEWGAMEUI) ? KOrvanCharStateExtendDlg::kKind
                                                                                         : KOrvanCharStateDlg::kKind;
        if (auto* character = windows->FindDialog<KOrvanCharStateDlg>(state))
            character->ClosePointReductionUI();
        K_GUARD_END(u"ReviveOptionContent::OnShowWindow")
    }
    int OnCommand(uint32_t command, intptr_t param) override {
        K_GUARD_BEGIN
        if (!OcIsClick(command)) return 0;
        const uint8_t option = OcOptionOf(param);
        // Guards the table lookup below, which has exactly four entries. A new option needs both a
        // new entry and a higher limit.
        if (option >= 4) K_FATAL_ASSERT(OckContentSource, 79, u"KOrvanReviveDlg::OnCommand() byReal >= EMF_R_Num");
        // The request carries the offered bit, not the option's number.
        static constexpr uint16_t kMode[] = {OckUnnamedRevive, 1, 2, 4};
        // Option 3, for example, sends 4, while option 0 sends OckUnnamedRevive.
        OcRevive(kMode[option]);
        HideWindow();
        return 0;
        K_GUARD_END(u"ReviveOptionContent::OnCommand")
    }
};

// Supplies only its kind, height and timer line. It has no OnCommand of its own, so clicks go to
// the one inherited from OptionContent.
class BattleReviveOptionContent : public OcReviveBase {
public:
    uint32_t GetOptionKind() override { return KOrvanCommonOptionDlg::eOption_BattleRevive; }
    int32_t GetWindowHeight() override { return 80; }
    void InitOptionContentData() override {
        K_GUARD_BEGIN
        InitRevive(12011, 48);
        K_GUARD_END(u"BattleReviveOptionContent::InitOptionContentData")
    }
};

class AngelOnlyReviveOptionContent : public OcReviveBase {
public:
    uint32_t GetOptionKind() override { return KOrvanCommonOptionDlg::eOption_AngelOnlyRevive; }
    int32_t GetWindowHeight() override { return 80; }
    void InitOptionContentData() override {
        K_GUARD_BEGIN
        InitRevive(KOrvanCommonOptionDlg::kAngelOnlyReviveLine, 48);
        // InitRevive has already added this line. Clearing and then going through SetTimerTextInfo
        // leaves exactly one line, set by the same path as a later change of text.
        m_vecTimerLine.clear();
        SetTimerTextInfo(KOrvanCommonOptionDlg::kAngelOnlyReviveLine);
        K_GUARD_END(u"AngelOnlyReviveOptionContent::InitOptionContentData")
    }
    // Replaces the timer text instead of adding to it: the clear before the add keeps a single
    // line however often this is called. The area's y position goes back to 17, the value
    // InitRevive uses.
    void SetTimerTextInfo(uint32_t stringId) override {
        K_GUARD_BEGIN
        m_vecTimerLine.clear();
        AddTimerLine(stringId);
        m_nAreaY = 17;
        K_GUARD_END(u"AngelOnlyReviveOptionContent::SetTimerTextInfo")
    }
};

class PKReviveOptionContent : public OcReviveBase {
public:
    uint32_t GetOptionKind() override { return KOrvanCommonOptionDlg::eOption_PKRevive; }
    void InitOptionContentData() override {
        K_GUARD_BEGIN
        InitRevive(12015, 48);
        K_GUARD_END(u"PKReviveOptionContent::InitOptionContentData")
    }
    int OnCommand(uint32_t command, intptr_t param) override {
        K_GUARD_BEGIN
        if (!OcIsClick(command)) return 0;
        const uint8_t option = OcOptionOf(param);
        if (option >= 0x53) K_FATAL_ASSERT(OckContentSource, 120, u"PKReviveOptionContent::OnCommand() byReal >= EOF_P_Num");
        // 0x51 sends 8 and 0x52 sends 16. Every other number that passes the check, 0x50 for
        // instance, sends OckUnnamedRevive.
        OcRevive(option == 0x51 ? 8 : option == 0x52 ? 16 : OckUnnamedRevive);
        HideWindow();
        return 0;
        K_GUARD_END(u"PKReviveOptionContent::OnCommand")
    }
};

class ActivityPKReviveOptionContent : public OcReviveBase {
public:
    uint32_t GetOptionKind() override { return KOrvanCommonOptionDlg::eOption_ActivityPKRevive; }
    void InitOptionContentData() override {
        K_GUARD_BEGIN
        InitRevive(12018, 48);
        K_GUARD_END(u"ActivityPKReviveOptionContent::InitOptionContentData")
    }
    int OnCommand(uint32_t command, intptr_t param) override {
        K_GUARD_BEGIN
        if (!OcIsClick(command)) return 0;
        const uint8_t option = OcOptionOf(param);
        if (option >= 98) K_FATAL_ASSERT(OckContentSource, 133, u"PKReviveOptionContent::OnCommand() byReal >= EOF_AP_Num");
        // Together with the upper limit this leaves 97 as the only accepted option, which is why
        // the mode below is a constant.
        if (option < 97)
            K_FATAL_ASSERT(OckContentSource, 135, u"Unknown Enumeration-- ActivityPKReviveOptionContent::OnCommand ");
        OcRevive(32);
        HideWindow();
        return 0;
        K_GUARD_END(u"ActivityPKReviveOptionContent::OnCommand")
    }
};

class GuildContestReviveOptionContent : public OcReviveBase {
public:
    uint32_t GetOptionKind() override { return KOrvanCommonOptionDlg::eOption_GuildContestRevive; }
    void InitOptionContentData() override {
        // Uses the same timer line, 12015, as the PK revive, so a change to that string shows in
        // both windows.
        K_GUARD_BEGIN
        InitRevive(12015, 48);
        K_GUARD_END(u"GuildContestReviveOptionContent::InitOptionContentData")
    }
    int OnCommand(uint32_t command, intptr_t param) override {
        K_GUARD_BEGIN
        if (!OcIsClick(command)) return 0;
        const uint8_t option = OcOptionOf(param);
        if (option >= 114)
            K_FATAL_ASSERT(OckContentSource, 149, u"GuildContestReviveOptionContent::OnCommand() byReal >= EOF_GR_Num");
        // Option 113 sends 2048, and lower numbers send OckUnnamedRevive.
        OcRevive(option == 113 ? 2048 : OckUnnamedRevive);
        HideWindow();
        return 0;
        K_GUARD_END(u"GuildContestReviveOptionContent::OnCommand")
    }
};

// Takes the option clearing and the silent cancel from OcReviveBase but not its countdown: the
// initialisation goes straight to OptionContent and skips InitRevive, so no timer, area or line is
// set here.
class PetReviveOptionContent : public OcReviveBase {
public:
    uint32_t GetOptionKind() override { return KOrvanCommonOptionDlg::eOption_PetRevive; }
    int32_t GetWindowHeight() override { return 160; }
    void InitOptionContentData() override {
        K_GUARD_BEGIN
        OptionContent::InitOptionContentData();
        K_GUARD_END(u"PetReviveOptionContent::InitOptionContentData")
    }
    int OnCommand(uint32_t command, intptr_t param) override {
        K_GUARD_BEGIN
        if (!OcIsClick(command)) return 0;
        const uint8_t option = OcOptionOf(param);
        if (option >= 133) K_FATAL_ASSERT(OckContentSource, 163, u"PetReviveOptionContent::OnCommand() byReal >= EOF_Pet_Num");
        const KPlayerFace player = OcMain();
        // Options 129, 130 and 131 become 0, 1 and 2, and any other number below 132 becomes 3.
        // Option 132 sends no request and just closes the window.
        if (player && option != 132) player.C2SRevivePet(option == 129 ? 0 : option == 130 ? 1 : option == 131 ? 2 : 3);
        HideWindow();
        return 0;
        K_GUARD_END(u"PetReviveOptionContent::OnCommand")
    }
};

// The common-instance question. Its last choice is 17 after the enter
// option; the decline option answers the prompt too, so the hide that
// follows sends nothing more (one decline per prompt).
class InstanceOptionContent : public OptionContent {
public:
    uint32_t GetOptionKind() override { return KOrvanCommonOptionDlg::eOption_Instance; }
    int32_t GetWindowHeight() override { return 203; }
    void InitOptionContentData() override {
        K_GUARD_BEGIN
        OptionContent::InitOptionContentData();
        m_bCompact = 1;
        AddFixedOption(17, 8054);
        AddFixedOption(18, 8055);
        AddTip(8059, 17, 64, KColor{255, 255, 255, 255});
        K_GUARD_END(u"InstanceOptionContent::InitOptionContentData")
    }
    // Serves both directions. Showing prepares a new prompt; hiding settles one that was closed
    // without an answer, so that no prompt ends in silence.
    void OnShowWindow(int32_t shown) override {
        K_GUARD_BEGIN
        const KPlayerFace player = OcMain();
        if (shown) {
            m_bAnswered = 0;
            // Mouse hook and pressed keys are dropped as the prompt opens, so that input begun
            // before it does not carry on behind it.
            if (KMainPlayerController* controller = player.GetMainController()) {
                controller->MouseEventHookEnd();
                controller->ClearPressKeyBoard();
            }
            return;
        }
        // Closed without a click, the choice is still 18 and the answer flag 0, so the decline
        // goes out here. After enter the choice is 17, and after the decline option the flag is 1;
        // both skip this block.
        if (m_nLastChoice == 18 && !m_bAnswered && player) {
            if (!player.IsDead()) {
                player.StartWarpBySelf(2);
            } else {
                // A dead player sends no warp answer. The input lock and the click block are
                // released here instead, so the controls do not stay frozen after the prompt
                // closes. The lock is switched only when it is set.
                CInputManager* input = CInputManager::Instance();
                if (input->IsLock()) input->LockSwitch(0);
                if (KMainPlayerController* controller = player.GetMainController()) controller->m_bClickBlocked = 0;
            }
        }
        // Back to the starting state, so the next prompt again counts as declined until the player
        // chooses otherwise.
        m_nLastChoice = 18;
        m_bAnswered = 0;
        K_GUARD_END(u"InstanceOptionContent::OnShowWindow")
    }
    int OnCommand(uint32_t command, intptr_t param) override {
        K_GUARD_BEGIN
        if (!OcIsClick(command)) return 0;
        const uint8_t option = OcOptionOf(param);
        if (option >= 19) K_FATAL_ASSERT(OckContentSource, 205, u"InstanceOptionContent::OnCommand() byReal >= EMF_R_Num");
        const KPlayerFace player = OcMain();
        if (option == 17) {
            if (player) player.StartWarpBySelf(1);
            m_nLastChoice = 17;
        } else if (option == 18) {
            if (player) player.StartWarpBySelf(2);
            m_bAnswered = 1;
        }
        // Choice and answer flag must be set before this call, because the hide branch of
        // OnShowWindow reads them. With the hide first, entering would also send a decline.
        HideWindow();
        return 0;
        K_GUARD_END(u"InstanceOptionContent::OnCommand")
    }

    // Starts at 18, the decline option, so a prompt that is never clicked is treated as declined.
    int32_t m_nLastChoice = 18;
    // Set once the decline option has sent its answer; it keeps the hide from sending a second
    // one.
    int32_t m_bAnswered = 0;
};

class NewCharOptionContent : public OptionContent {
public:
    uint32_t GetOptionKind() override { return KOrvanCommonOptionDlg::eOption_NewChar; }
    int32_t GetWindowHeight() override { return 120; }
    void InitOptionContentData() override {
        K_GUARD_BEGIN
        OptionContent::InitOptionContentData();
        m_bCompact = 1;
        AddFixedOption(49, 17641);
        AddFixedOption(50, 17642);
        AddTip(17602, 20, 20, KColor{255, 255, 255, 255});
        K_GUARD_END(u"NewCharOptionContent::InitOptionContentData")
    }
    // Cancelling passes no choice to the tutorial hook; only a click on an option does.
    void OnCancel() override {}
    int OnCommand(uint32_t command, intptr_t param) override {
        K_GUARD_BEGIN
        if (!OcIsClick(command)) return 0;
        const uint8_t option = OcOptionOf(param);
        // The limit 0x33 is 51, one past the last fixed option, 50. The hook receives the raw
        // option number, 49 or 50 for the two options added above, so those numbers are shared
        // with whoever answers it.
        if (option >= 0x33) K_FATAL_ASSERT(OckContentSource, 236, u"InstanceOptionContent::OnCommand() byReal >= EMF_N_Num");
        STutorialChoiceHooks::NewCharChoice(option);
        HideWindow();
        return 0;
        K_GUARD_END(u"NewCharOptionContent::OnCommand")
    }
};

class LessonEndOptionContent : public OptionContent {
public:
    uint32_t GetOptionKind() override { return KOrvanCommonOptionDlg::eOption_LessonEnd; }
    int32_t GetWindowHeight() override { return 130; }
    void InitOptionContentData() override {
        K_GUARD_BEGIN
        OptionContent::InitOptionContentData();
        m_bCompact = 1;
        AddFixedOption(65, 17643);
        AddFixedOption(66, 17644);
        K_GUARD_END(u"LessonEndOptionContent::InitOptionContentData")
    }
    void OnCancel() override {}
    int OnCommand(uint32_t command, intptr_t param) override {
        K_GUARD_BEGIN
        if (!OcIsClick(command)) return 0;
        const uint8_t option = OcOptionOf(param);
        // The limit 0x43 is 67, so 66 is the highest accepted option. As with the new character,
        // the number goes to the hook unchanged.
        if (option >= 0x43) K_FATAL_ASSERT(OckContentSource, 259, u"InstanceOptionContent::OnCommand() byReal >= EMF_N_Num");
        STutorialChoiceHooks::LessonEndChoice(option);
        HideWindow();
        return 0;
        K_GUARD_END(u"LessonEndOptionContent::OnCommand")
    }
};

}  // namespace

// Builds one fresh object for each kind and hands ownership to the caller. The kind is stored
// beside the content and must match that content's GetOptionKind. A new content class has no
// effect until it is added here.
std::vector<std::pair<int32_t, std::unique_ptr<OptionContent>>> MakeOptionContents() {
    K_GUARD_BEGIN
    std::vector<std::pair<int32_t, std::unique_ptr<OptionContent>>> out;
    // The unique_ptr has to be moved into the vector, as it cannot be copied.
    auto add = [&](int32_t kind, std::unique_ptr<OptionContent> content) { out.emplace_back(kind, std::move(content)); };
    add(KOrvanCommonOptionDlg::eOption_Revive, std::make_unique<ReviveOptionContent>());
    add(KOrvanCommonOptionDlg::eOption_Instance, std::make_unique<InstanceOptionContent>());
    add(KOrvanCommonOptionDlg::eOption_BattleRevive, std::make_unique<BattleReviveOptionContent>());
    add(KOrvanCommonOptionDlg::eOption_NewChar, std::make_unique<NewCharOptionContent>());
    add(KOrvanCommonOptionDlg::eOption_LessonEnd, std::make_unique<LessonEndOptionContent>());
    add(KOrvanCommonOptionDlg::eOption_AngelOnlyRevive, std::make_unique<AngelOnlyReviveOptionContent>());
    add(KOrvanCommonOptionDlg::eOption_PKRevive, std::make_unique<PKReviveOptionContent>());
    add(KOrvanCommonOptionDlg::eOption_ActivityPKRevive, std::make_unique<ActivityPKReviveOptionContent>());
    add(KOrvanCommonOptionDlg::eOption_GuildContestRevive, std::make_unique<GuildContestReviveOptionContent>());
    add(KOrvanCommonOptionDlg::eOption_PetRevive, std::make_unique<PetReviveOptionContent>());
    return out;
    K_GUARD_END(u"MakeOptionContents")
}
