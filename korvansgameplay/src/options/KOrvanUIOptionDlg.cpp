/*
 * Runs the dialog of interface switches and carries each value from the configuration to the part
 * of the game that uses it. A table ties every option to its configuration key, its check box and
 * its fallback values. InitWindow reads the values into m_anOption and shows them in the boxes,
 * and ApplySettings puts them into effect. Clicks change only the boxes until OK, when
 * SaveSetting(1) takes over the differences, applies them and writes the file; Cancel refills the
 * boxes from m_anOption.
 */
#include "options/KOrvanUIOptionDlg.h"

#include "maps/KOrvanLargeMapDlg.h"
#include "missions/KOrvanRecordDlg.h"
#include "maps/KOrvanMapDlg.h"
#include "team/KOrvanTeamMemberDlg.h"

#include "base/GamePlaySettings.h"
#include "character/ModifyManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "files/KConfigTokenBase.h"
#include "files/KSystemConfig.h"
#include "hud/KOrvanStateDlg.h"
#include "hud/KOrvanTargetBloodDlg.h"
#include "options/KInterfaceConfig.h"
#include "pawn/KPlayerController.h"
#include "base/KPlayerFace.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanUIOptionDlg, KDialogBase, 0)

void KOrvanUIOptionDlg::class_PropertiesSetup() {}

namespace {
using Engine = SGamePlaySettings;

// One row of the key table: key, check-box position, value when absent and
// Default-button value (-1: the region rule), engine slot (-1: not the
// engine's).
struct SUIOptionRow {
    const char16_t* key;
    int32_t position;
    int32_t absent;
    int32_t byDefault;
    int32_t engineSlot;
};
// Marks a table value that UIRegionValue works out at run time, so -1 cannot be an option's real
// value in those two columns.
constexpr int32_t kUIRegionRule = -1;
// Indexed by option number, so the rows must keep the order of the option constants; a misplaced
// row would tie a key to another option's box. The two value columns may differ: without a
// SHOWMAINPLAYERNAME entry the option is on, while the Default button turns its box off.
constexpr SUIOptionRow kUIOptionRows[KOrvanUIOptionDlg::eOptionCount] = {
    {u"SHOWNPCNAME", 6, 1, 1, Engine::eIO_ShowNpcName},
    {u"SHOWMOBNAME", 8, 1, 1, Engine::eIO_ShowMobName},
    {u"SHOWPLAYERNAME", 10, 1, 1, Engine::eIO_ShowPlayerName},
    {u"SHOWMAINPLAYERNAME", 12, 1, 0, Engine::eIO_ShowMainPlayerName},
    {u"SHOWTARGETTARGET", 14, 1, 0, -1},
    {u"SHOWHPMP", 16, 0, 0, -1},
    {u"SHOWMISSIONTIP", 18, 1, 1, -1},
    {u"SHOWBUBBLE", 20, 0, 0, Engine::eIO_ShowBubble},
    {u"SHOWMOBHPMPPERCENT", 22, 0, 0, -1},
    {u"SHOWGUILDMEMBERLOGIN", 25, 1, 1, Engine::eIO_ShowGuildMemberLogin},
    {u"SHOWFRIENDLOGIN", 27, 1, 1, Engine::eIO_ShowFriendLogin},
    {u"CLOSEGUIDETIP", 30, 0, 0, -1},
    {u"LOCKSHORTCUT", 32, 0, 0, Engine::eIO_LockShortcut},
    {u"SHOWTIPONCURSOR", 36, 0, 0, Engine::eIO_ShowTipOnCursor},
    {u"CTRLRBUTTONCLICKNPC", 38, 0, 0, Engine::eIO_CtrlRButtonClickNpc},
    {u"AUTOREMOVERIDE", 40, kUIRegionRule, kUIRegionRule, Engine::eIO_AutoRemoveRide},
    {u"CHOOSESCENEBRANCH", 42, kUIRegionRule, kUIRegionRule, Engine::eIO_ChooseSceneBranch},
    {u"FREEPVPMODE", 44, 0, 0, Engine::eIO_FreePvpMode},
    {u"NOP2PTRADE", 47, 0, 0, Engine::eIO_NoP2PTrade},
    {u"NOTEAMINVITE", 49, 0, 0, Engine::eIO_NoTeamInvite},
    {u"NOADDFRIEND", 51, 0, 0, Engine::eIO_NoAddFriend},
    {u"CAMERAFOLLOWPLAYERDIRECTION", 34, 1, 1, -1},
};
constexpr uint32_t kUIMapMarkBits[KOrvanUIOptionDlg::kMapMarkKinds] = {4, 64, 16, 1, 8192, 16384, 32768};
constexpr int32_t kUIFirstOptionalY = 256;
constexpr int32_t kUIOptionalRowStep = 30;

// AUTOREMOVERIDE by the base-table region, CHOOSESCENEBRANCH by the region.
int32_t UIRegionValue(int32_t option) {
    // AUTOREMOVERIDE alone asks the function table here; a missing manager or table counts as
    // another region and gives 0.
    if (option == KOrvanUIOptionDlg::eAutoRemoveRide)
        return CSysFunctionManager::Exists() && CSysFunctionManager::Instance()->m_pFunctionOption &&
                       CSysFunctionManager::Instance()->m_pFunctionOption->GetValue(FO_BASETABLEREGION) == 4
                   ? 1
                   : 0;
    return KSystemConfig::LoadedRegionNo() == 4 ? 1 : 0;
}

int32_t UIAbsentValue(int32_t option) {
    const int32_t value = kUIOptionRows[option].absent;
    return value == kUIRegionRule ? UIRegionValue(option) : value;
}

int32_t UIDefaultValue(int32_t option) {
    const int32_t value = kUIOptionRows[option].byDefault;
    return value == kUIRegionRule ? UIRegionValue(option) : value;
}

KWindowBase* UIChild(KWindowBase* parent, int32_t index) {
    return index < parent->m_vecChild.Count() ? parent->m_vecChild[index] : nullptr;
}

// The window manager's stored pointer is tried first and a search by kind second. Null means there
// is no tip window to switch.
KOrvanGuideTipDlg* UIGuideTip() {
    if (KOrvansWindowManager::s_pGuideTipDlg) return KOrvansWindowManager::s_pGuideTipDlg;
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanGuideTipDlg>(KOrvanGuideTipDlg::kKind);
}

// A window the switches address, or null while the layout lacks it.
template <class T>
T* UIFindWindow() {
    return KWindowManager::Find<T>(T::kKind);
}

void UIShowGuideTips(int32_t show) {
    if (KOrvanGuideTipDlg* tips = UIGuideTip()) tips->SetShowGuildTip(show);
}
}  // namespace

const char16_t* KOrvanUIOptionDlg::OptionKey(int32_t option) {
    K_GUARD_BEGIN
    return option >= 0 && option < eOptionCount ? kUIOptionRows[option].key : u"";
    K_GUARD_END(u"KOrvanUIOptionDlg::OptionKey")
}

// Four options depend on a feature switch or on region 4; the others are present for any valid
// number. An option that is not present has its row hidden, is loaded as 0 and is left out when
// the settings are written.
bool KOrvanUIOptionDlg::OptionPresent(int32_t option) {
    K_GUARD_BEGIN
    switch (option) {
    case eShowMobHpMpPercent: return CSysFunctionManager::IsSwitchOn(FO_ENABLESHOWMOBHPMPPERCENT);
    case eAutoRemoveRide: return CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOREMOVERIDE);
    case eChooseSceneBranch: return CSysFunctionManager::IsSwitchOn(FO_ENABLEBRANCHBTN);
    case eFreePvpMode: return KSystemConfig::LoadedRegionNo() == 4;
    default: return option >= 0 && option < eOptionCount;
    }
    K_GUARD_END(u"KOrvanUIOptionDlg::OptionPresent")
}

// The guide tip's close box sets the switch on the open window
// (ui/KOrvanGuideTipDlg.cpp reads it from the game settings).
namespace {
// The comma expression installs the handler while statics are initialised; the bool exists to give
// that assignment a place to run. While no options window is found, a call has no effect.
const bool g_bCloseGuideTipSet = (SGamePlaySettings::s_pfnSetCloseGuideTip = [](int32_t close) {
    if (KOrvanUIOptionDlg* options = KOrvanUIOptionDlg::Find()) options->SetCloseGuideTip(close);
}, true);
}  // namespace

KOrvanUIOptionDlg* KOrvanUIOptionDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanUIOptionDlg>(kKind);
    K_GUARD_END(u"KOrvanUIOptionDlg::Find")
}

// The steps build on one another: children are bound, optional rows placed, values read, and the
// boxes filled from them. Nothing is put into effect here; that is left to ApplySettings.
void KOrvanUIOptionDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    auto button = [this](int32_t index) {
        KWindowBase* child = UIChild(this, index);
        return child && child->IsKindOf(KRUNTIME_CLASS(KButtonBase)) ? static_cast<KButtonBase*>(child) : nullptr;
    };
    m_pDefaultButton = button(1);
    m_pOKButton = button(2);
    m_pCancelButton = button(3);
    if (m_pDefaultButton)
        m_pDefaultButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnDefault(); };
    for (int32_t option = 0; option < eOptionCount; ++option) {
        KWindowBase* child = UIChild(this, kUIOptionRows[option].position);
        m_apCheck[option] = child && child->IsKindOf(KRUNTIME_CLASS(KCheckBox)) ? static_cast<KCheckBox*>(child) : nullptr;
        if (!m_apCheck[option])
            CLogManager::Instance()->LogMessage(
                LOG_ERROR, kLogCategory, u"KOrvanUIOptionDlg::InitWindow() layout child %d (%s) missing or not a check box\n",
                kUIOptionRows[option].position, kUIOptionRows[option].key);
    }
    // The optional rows: hidden when absent, the lower three moved up.
    auto row = [this](int32_t option, int32_t labelPosition, int32_t y) {
        const bool present = OptionPresent(option);
        for (KWindowBase* part : {UIChild(this, labelPosition), UIChild(this, kUIOptionRows[option].position)}) {
            if (!part) continue;
            if (!present) {
                part->ShowWindow(eShow_Hide, 0);
                continue;
            }
            if (y >= 0) part->MoveToY(y, 0);
        }
    };
    // With y at -1 the row is hidden when absent but not moved.
    row(eShowMobHpMpPercent, 21, -1);
    // With all three present the rows stand at 256, 286 and 316. Without AUTOREMOVERIDE no step is
    // added, so CHOOSESCENEBRANCH takes 256 and FREEPVPMODE 286.
    int32_t y = kUIFirstOptionalY;
    row(eAutoRemoveRide, 39, y);
    if (OptionPresent(eAutoRemoveRide)) y += kUIOptionalRowStep;
    row(eChooseSceneBranch, 41, y);
    if (OptionPresent(eChooseSceneBranch)) y += kUIOptionalRowStep;
    row(eFreePvpMode, 43, y);

    KInterfaceConfig* config = KInterfaceConfig::Instance();
    for (int32_t option = 0; option < eOptionCount; ++option) {
        if (!OptionPresent(option)) {
            m_anOption[option] = 0;
            continue;
        }
        KBasicString value;
        // A stored number is kept as it is, even above 1. The fallback serves only when the key is
        // not found, not when its value is 0.
        m_anOption[option] = config->GetVarValue(KBasicString(kSection), KBasicString(kUIOptionRows[option].key), value) ==
                                     KCONFIG_FOUND
                                 ? value.ToInt()
                                 : UIAbsentValue(option);
    }
    SaveSetting(0);
    K_GUARD_END(u"KOrvanUIOptionDlg::InitWindow")
}

// Puts one value into effect. Options with an engine slot go into the game settings array and end
// there; the others go to the window or controller concerned, if it exists. The option indexes the
// table untested, so it must be a valid number. changedByOK is true only for a call from
// SaveSetting.
void KOrvanUIOptionDlg::ApplyOption(int32_t option, int32_t value, bool changedByOK) {
    K_GUARD_BEGIN
    if (const int32_t slot = kUIOptionRows[option].engineSlot; slot >= 0) {
        if (SGamePlaySettings* engine = GamePlaySettings()) engine->m_aInterfaceOptions[slot] = value;
        if (option == eAutoRemoveRide && changedByOK && KPlayerFace::MainPlayer())
            CModifyManager::Instance()->UpdateUI(KPlayerFace::MainPlayer().AsPawn(), 6);
        return;
    }
    switch (option) {
    case eCloseGuideTip:
        // After an OK, SaveSetting shows or hides the tips itself, once, when its loop is done.
        if (!changedByOK) UIShowGuideTips(value ? 0 : 1);
        break;
    case eCameraFollowPlayerDirection:
        if (const KPlayerFace player = KPlayerFace::MainPlayer())
            if (auto* controller = dynamic_cast<KMainPlayerController*>(player.GetController()))
                controller->m_bDirFollowsCamera = value;
        break;
    case eShowHpMp:
        if (KOrvanStateDlg* state = UIFindWindow<KOrvanStateDlg>()) state->m_bShowNumbers = value;
        if (KOrvanTeamMemberDlg* team = UIFindWindow<KOrvanTeamMemberDlg>()) team->SetShowHPMP(value);
        break;
    case eShowTargetTarget:
        if (KOrvanTargetBloodDlg* target = UIFindWindow<KOrvanTargetBloodDlg>()) target->m_bShowTargetTarget = value;
        break;
    case eShowMobHpMpPercent:
        if (KOrvanTargetBloodDlg* target = UIFindWindow<KOrvanTargetBloodDlg>()) target->m_bShowPercent = value;
        break;
    case eShowMissionTip:
        if (KOrvanRecordDlg* record = UIFindWindow<KOrvanRecordDlg>()) record->m_bShowMissionTip = value;
        break;
    default: break;
    }
    K_GUARD_END(u"KOrvanUIOptionDlg::ApplyOption")
}

// Puts all the loaded values into effect, changed or not. The guide tip and the camera are passed
// over in the loop and handled after it, so each is applied once.
void KOrvanUIOptionDlg::ApplySettings() {
    K_GUARD_BEGIN
    for (int32_t option = 0; option < eOptionCount; ++option) {
        if (option == eCloseGuideTip || option == eCameraFollowPlayerDirection) continue;
        if (!OptionPresent(option) && (option == eShowMobHpMpPercent || option == eAutoRemoveRide ||
                                       option == eChooseSceneBranch || option == eFreePvpMode))
            continue;
        // The map marks have no row in the table, so they are set when this option's turn comes;
        // m_bMapMark goes to mark kinds 0 and 1.
        if (option == eNoP2PTrade) {
            SetMapShow(0, m_bMapMark);
            SetMapShow(1, m_bMapMark);
        }
        ApplyOption(option, m_anOption[option], false);
    }
    UIShowGuideTips(m_anOption[eCloseGuideTip] ? 0 : 1);
    ApplyOption(eCameraFollowPlayerDirection, m_anOption[eCameraFollowPlayerDirection], false);
    K_GUARD_END(u"KOrvanUIOptionDlg::ApplySettings")
}

// Kind 4, for example, gives 8192. An unknown kind gives 0, on which SetMapShow stops before it
// touches a map.
uint32_t KOrvanUIOptionDlg::MapMarkBit(int32_t kind) {
    K_GUARD_BEGIN
    return kind >= 0 && kind < kMapMarkKinds ? kUIMapMarkBits[kind] : 0;
    K_GUARD_END(u"KOrvanUIOptionDlg::MapMarkBit")
}

int32_t KOrvanUIOptionDlg::SetMapShow(int32_t kind, int32_t on) {
    K_GUARD_BEGIN
    const uint32_t bit = MapMarkBit(kind);
    if (!bit || !KWindowManager::Exists()) return 0;
    // The minimap and then the large map take the bit, each when it exists;
    // the answer is the large map's: 1 when it took the bit, else 0 (also
    // when only the minimap did).
    int32_t changed = 0;
    KWindowManager* windows = KWindowManager::Instance();
    KOrvanMapMarkDlg* const large = windows->FindDialog<KOrvanLargeMapDlg>(KOrvanLargeMapDlg::kKind);
    // The cast gives both pointers one type, which the braced list needs. Either may be null and
    // is then passed over.
    for (KOrvanMapMarkDlg* map : {static_cast<KOrvanMapMarkDlg*>(windows->FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind)),
                                  large}) {
        if (!map) continue;
        if (on) map->SetShowMode(bit);
        else map->ClearShowMode(bit);
        if (map == large) changed = 1;
    }
    return changed;
    K_GUARD_END(u"KOrvanUIOptionDlg::SetMapShow")
}

// Works in two directions: with 0 the boxes are filled from m_anOption, otherwise changed boxes
// are taken into m_anOption, applied, and written to the interface file.
void KOrvanUIOptionDlg::SaveSetting(int32_t apply) {
    K_GUARD_BEGIN
    if (!apply) {
        for (int32_t option = 0; option < eOptionCount; ++option)
            if (OptionPresent(option) && m_apCheck[option]) m_apCheck[option]->SetCheck(m_anOption[option] ? 1 : 0);
        return;
    }
    for (int32_t option = 0; option < eOptionCount; ++option) {
        if (!OptionPresent(option) || !m_apCheck[option]) continue;
        const int32_t box = m_apCheck[option]->GetCheck();
        // Both sides are reduced to on or off before they are compared. With a stored 2 and the
        // box cleared they differ, so 0 is stored and applied.
        if ((box != 0) == (m_anOption[option] != 0)) continue;  // a stored 2 stays 2 while the box is on
        m_anOption[option] = box;
        ApplyOption(option, box, true);
    }
    UIShowGuideTips(m_anOption[eCloseGuideTip] ? 0 : 1);
    KInterfaceConfig* config = KInterfaceConfig::Instance();
    for (int32_t option = 0; option < eOptionCount; ++option) {
        // An option whose check box is missing is still written, with the value it holds; one that
        // is not present leaves its configuration entry alone.
        if (!OptionPresent(option)) continue;
        KBasicString value;
        value.sprintf(u"%d", m_anOption[option]);
        config->SetVarValue(KBasicString(kSection), KBasicString(kUIOptionRows[option].key), value);
    }
    config->SaveInterfaceFile();
    K_GUARD_END(u"KOrvanUIOptionDlg::SaveSetting")
}

// Keeps value, box and configuration entry in step when the switch is set from outside the dialog,
// without waiting for OK. The entry is set here, but SaveInterfaceFile is called only in
// SaveSetting.
void KOrvanUIOptionDlg::SetCloseGuideTip(int32_t value) {
    K_GUARD_BEGIN
    if (value != m_anOption[eCloseGuideTip]) {
        m_anOption[eCloseGuideTip] = value;
        if (m_apCheck[eCloseGuideTip]) m_apCheck[eCloseGuideTip]->SetCheck(value);
    }
    UIShowGuideTips(m_anOption[eCloseGuideTip] ? 0 : 1);
    KBasicString text;
    text.sprintf(u"%d", m_anOption[eCloseGuideTip]);
    KInterfaceConfig::Instance()->SetVarValue(KBasicString(kSection), KBasicString(u"CLOSEGUIDETIP"), text);
    K_GUARD_END(u"KOrvanUIOptionDlg::SetCloseGuideTip")
}

// Moves only the boxes. m_anOption stays as it was, so OK is needed to put the defaults into
// effect, and Cancel brings the former boxes back.
void KOrvanUIOptionDlg::OnDefault() {
    K_GUARD_BEGIN
    for (int32_t option = 0; option < eOptionCount; ++option)
        if (OptionPresent(option) && m_apCheck[option]) m_apCheck[option]->SetCheck(UIDefaultValue(option));
    K_GUARD_END(u"KOrvanUIOptionDlg::OnDefault")
}

// The boxes are read after the hide request, so hiding the dialog must leave their state alone.
void KOrvanUIOptionDlg::OnOK() {
    K_GUARD_BEGIN
    if (m_pOKButton) m_pOKButton->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    SaveSetting(1);
    K_GUARD_END(u"KOrvanUIOptionDlg::OnOK")
}

// Refilling the boxes from m_anOption undoes the clicks. None of them was applied, so no other
// window has to be put back.
void KOrvanUIOptionDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCancelButton) m_pCancelButton->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    SaveSetting(0);
    K_GUARD_END(u"KOrvanUIOptionDlg::OnCancel")
}

int KOrvanUIOptionDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanUIOptionDlg::OnShowWindow")
}

void KOrvanUIOptionDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanUIOptionDlg::RenderWindow")
}
