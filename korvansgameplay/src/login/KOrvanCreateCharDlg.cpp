/*
 * Runs the character creation screen: a setting panel for name, race, gender, face and hair, a
 * help window for the chosen race, and the dialog that holds both. The panel keeps the choices,
 * while CLoginManager supplies the preview models and the flags that decide what is allowed. A
 * race change fades through a board transition and ends in ChooseRace, which leaves m_bFirstChoose
 * set; zooming, starting rotation and creating are refused until a gender arrow has been accepted.
 * Each look change is copied to the login manager, since the final request carries just the name
 * and password. Creating checks the name, fetches key-pad digits, opens a password prompt and
 * finishes in its callback.
 */
#include "login/KOrvanCreateCharDlg.h"

#include <cmath>

#include "base/OrvansDialogKinds_Toolkit.h"
#include "PlatformClock.h"
#include "character/PlayerAttrManager.h"
#include "chat/ChatManager.h"
#include "chat/IgnoreWordManager.h"
#include "core/FrameTimer.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "crafting/KOrvanPaletteDlg.h"
#include "files/KSystemConfig.h"
#include "items/ItemManager.h"
#include "login/LoginManager.h"
#include "pawn/KPlayerBase.h"
#include "render/Font.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "scene/KViewport.h"
#include "script/ScriptController.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KKeyPad.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KOrvanTextImageViewer.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/PopupCallbackData.h"
#include "base/StringInfoManager.h"
#include "ui/KWindowPictureAt.h"

IMPLEMENT_KRUNTIME_CLASS(KCharSettingDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KRaceHelpWindow, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KLoginRichEditor, KRichEditor, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanCreateCharDlg, KDialogBase, 0)

namespace {

// Looks a child up by its position in the layout, so the indices in the InitWindow methods must
// follow the layout's child order. An index out of range or a child of another class gives null,
// which is why callers test the pointers they keep.
template <class T>
T* CreateChild(KWindowBase* window, int32_t index) {
    if (index < 0 || index >= window->m_vecChild.Count()) return nullptr;
    return dynamic_cast<T*>(window->m_vecChild[index]);
}

template <class... A>
void CreateLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, kLogCategory, format, args...);
}

int32_t CreateRegion() { return KSystemConfig::Instance()->m_nRegionNo; }

// Texts of the string tables (falling back to the window manager's).
KBasicString CreateText(int32_t id) {
    // The fallback is decided by an empty result, not by a return code: an id that the first
    // source leaves empty is asked of the second. With neither manager present the result is an
    // empty string.
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    if (text.IsEmpty() && KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

// Texts of the window manager's UI strings (falling back to the tables).
KBasicString CreateUIText(int32_t id) {
    KBasicString text;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    if (text.IsEmpty() && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
    return text;
}

KWindowManager* CreateWindows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

// Finds the creation dialog through the window manager instead of a parent pointer, so the setting
// panel and the help window can reach it without being handed one. Callers must expect null.
KOrvanCreateCharDlg* CreateDialog() {
    KWindowManager* windows = CreateWindows();
    return windows ? windows->FindDialog<KOrvanCreateCharDlg>(KOrvanCreateCharDlg::kKind) : nullptr;
}

// In this code state 2 disables a button and 0 makes it usable; 1 marks automatic rotation as
// switched on.
void CreateButton(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

void CreateShowMessage(const KBasicString& text) {
    if (KWindowManager* windows = CreateWindows())
        windows->MessageBox(&text, 2, nullptr, nullptr, 4, 4, 1, 1, 0xFFFF, 0, nullptr, 0, 0.0f, 0, 1, 1);
}

void CreateLabel(KWindowBase* label, const KBasicString& text) {
    if (label) label->SetStaticText(text, 0);
}

// Shortens a label text with a limit of 16 and an ellipsis. The call needs the cut variable as an
// argument, but its value is not used here.
KBasicString CreateShort(const KBasicString& text) {
    int32_t cut = 0;
    return StringTooLongProcess(text, 16, KBasicString(u"..."), cut);
}

// Starts from 1024 by 768 so that layout arithmetic has a usable size even when there is no window
// manager.
void CreateScreenSize(int32_t& width, int32_t& height) {
    width = 1024;
    height = 768;
    if (KWindowManager* windows = CreateWindows()) {
        width = windows->m_nScreenWidth;
        height = windows->m_nScreenHeight;
    }
}

// Writes the name only on success. A missing item manager, a negative result or a null record all
// count as not found and leave the caller's string as it was.
bool CreateItemName(uint32_t item, KBasicString& name) {
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(item, attr) < 0 || !attr) return false;
    name = attr->strItemName;
    return true;
}

}  // namespace

// =============================================================================== KCharSettingDlg

void KCharSettingDlg::class_PropertiesSetup() {}

void KCharSettingDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Key-input registrations of the children go to the creation dialog.
    m_bHandleKeyInputList = 0;
    // The sixteen children are taken by fixed position, 0 to 15. Inserting or moving one in the
    // layout shifts those after it; a child of the wrong class then becomes null, but one of the
    // same class would be wired to the wrong handler.
    m_pNameEdit = CreateChild<KEdit>(this, 0);
    m_pRaceLButton = CreateChild<KButtonBase>(this, 1);
    m_pRaceLabel = CreateChild<KWindowBase>(this, 2);
    m_pRaceRButton = CreateChild<KButtonBase>(this, 3);
    m_pGenderLButton = CreateChild<KButtonBase>(this, 4);
    m_pGenderLabel = CreateChild<KWindowBase>(this, 5);
    m_pGenderRButton = CreateChild<KButtonBase>(this, 6);
    m_pFaceLButton = CreateChild<KButtonBase>(this, 7);
    m_pFaceLabel = CreateChild<KWindowBase>(this, 8);
    m_pFaceRButton = CreateChild<KButtonBase>(this, 9);
    m_pHairLButton = CreateChild<KButtonBase>(this, 10);
    m_pHairLabel = CreateChild<KWindowBase>(this, 11);
    m_pHairRButton = CreateChild<KButtonBase>(this, 12);
    m_pHairColorButton = CreateChild<KButtonBase>(this, 13);
    m_pRandomButton = CreateChild<KButtonBase>(this, 14);
    m_pCheckNameButton = CreateChild<KButtonBase>(this, 15);
    // Ties a button to a member function and drops the click's own arguments. The stored handler
    // holds a plain pointer to this panel, so the panel has to live as long as its buttons can be
    // clicked.
    auto bind = [this](KButtonBase* button, void (KCharSettingDlg::*handler)()) {
        if (button) button->m_pfnClickHandler = [this, handler](const KPoint&, const KPoint&, int32_t) { (this->*handler)(); };
    };
    bind(m_pRaceLButton, &KCharSettingDlg::OnChooseRaceL);
    bind(m_pRaceRButton, &KCharSettingDlg::OnChooseRaceR);
    bind(m_pGenderLButton, &KCharSettingDlg::OnChooseGenderL);
    bind(m_pGenderRButton, &KCharSettingDlg::OnChooseGenderR);
    bind(m_pFaceLButton, &KCharSettingDlg::OnChooseFaceL);
    bind(m_pFaceRButton, &KCharSettingDlg::OnChooseFaceR);
    bind(m_pHairLButton, &KCharSettingDlg::OnChooseHairStyleL);
    bind(m_pHairRButton, &KCharSettingDlg::OnChooseHairStyleR);
    bind(m_pHairColorButton, &KCharSettingDlg::OnBtnChangeHairColor);
    bind(m_pRandomButton, &KCharSettingDlg::OnRandom);
    bind(m_pCheckNameButton, &KCharSettingDlg::OnCheckCharName);
    if (m_pNameEdit) {
        m_pNameEdit->SetFilterCallback(&CChatManager::NameFilterCallback);
        // Once out of the key-input chain (the request passes to the
        // creation dialog): Tab never moves from the name to another field.
        UnregKeyInput(m_pNameEdit);
        m_pNameEdit->SetMaxLength(int32_t(kLoginNameMaxChars));
        if (CreateRegion() == 6) m_pNameEdit->m_typeCharacter = 3;
    }
    // This region gets its own position, width and caption for the name check button; the vertical
    // position stays as the layout gave it.
    if (CreateRegion() == 6 && m_pCheckNameButton) {
        m_pCheckNameButton->MoveTo(60, m_pCheckNameButton->m_nY, 0);
        m_pCheckNameButton->m_nWidth = 129;
        m_pCheckNameButton->SetStaticText(CreateUIText(42), 0);
    }
    BuildAppearanceTables();
    // Names are fetched once for race numbers 0 to 4 and stay empty without the attribute manager.
    // m_nRace indexes this array directly, so it has to remain within that range.
    for (int32_t r = 0; r < 5; ++r)
        if (CPlayerAttrManager::Exists()) m_astrRaceName[r] = CPlayerAttrManager::Instance()->GetStrRace(r);
    K_GUARD_END(u"KCharSettingDlg::InitWindow")
}

// Fills two flat tables with one row per character type. The type divided by two is the race, so
// types 4 and 5 both use the face count of race 2. Rows have a fixed width of kFaces or
// kHairStyles, and slots beyond a race's real face count keep the default entry.
void KCharSettingDlg::BuildAppearanceTables() {
    K_GUARD_BEGIN
    for (auto& entry : m_aFace) entry = SCharAppearanceEntry();
    for (auto& entry : m_aHair) entry = SCharAppearanceEntry();
    for (int32_t type = 0; type < kTypes; ++type) {
        SPCAttrData look;
        // Zero is the success result here. A type without a look record is logged and skipped, and
        // the other types are still filled.
        if (!CPlayerAttrManager::Exists() || CPlayerAttrManager::Instance()->GetSkelMeshData(type, look) != 0) {
            CreateLog(LOG_ERROR, u"KCharSettingDlg: no look record for character type %d: its faces and hair "
                                 u"styles stay empty\n",
                      type);
            continue;
        }
        const int32_t faces = GetFaceCount(type / 2);
        for (int32_t f = 0; f < faces; ++f) {
            // The record stores just the first item id and the others follow consecutively: with a
            // first id of 500, face 2 is item 502. A first id of zero means the type has no faces.
            const uint32_t item = look.m_unFaceItemID + uint32_t(f);
            KBasicString name;
            if (!look.m_unFaceItemID || !CreateItemName(item, name)) {
                CreateLog(LOG_ERROR, u"KCharSettingDlg: face item %d of character type %d is not in the item "
                                     u"table\n",
                          int32_t(item), type);
                // Stops at the first id missing from the item table. Faces stored before it stay,
                // and the rest of the row keeps default entries, which ApplyFace copes with by
                // testing the item id.
                break;
            }
            m_aFace[type * kFaces + f] = SCharAppearanceEntry{item, name};
        }
        // Works like the face loop, except that the number of styles is the same for every race.
        for (int32_t h = 0; h < kHairStyles; ++h) {
            const uint32_t item = look.m_unHairItemID + uint32_t(h);
            KBasicString name;
            if (!look.m_unHairItemID || !CreateItemName(item, name)) {
                CreateLog(LOG_ERROR, u"KCharSettingDlg: hair item %d of character type %d is not in the item "
                                     u"table\n",
                          int32_t(item), type);
                break;
            }
            m_aHair[type * kHairStyles + h] = SCharAppearanceEntry{item, name};
        }
    }
    K_GUARD_END(u"KCharSettingDlg::BuildAppearanceTables")
}

void KCharSettingDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KCharSettingDlg::RenderWindow")
}

// Clears this panel's cache flag and goes no further up the class chain. The dialog's own
// OnDirtyNotify calls this one before its base class.
int KCharSettingDlg::OnDirtyNotify() {
    m_bCacheValid = 0;
    return 0;
}

// Row by character type, column by the face remembered for the current gender: type 3 with face 2
// reads slot 3 * kFaces + 2. The range test covers the table as a whole, not the row, so whoever
// writes m_anFace has to keep it below the race's face count or the lookup lands on another face.
const SCharAppearanceEntry& KCharSettingDlg::CurrentFace() const {
    K_GUARD_BEGIN
    const int32_t type = GetCharType();
    const int32_t index = type * kFaces + m_anFace[m_nGender & 1];
    // Static because the function returns a reference; a local entry would be gone by the time the
    // caller read it.
    static const SCharAppearanceEntry kEmpty;
    return index >= 0 && index < kTypes * kFaces ? m_aFace[index] : kEmpty;
    K_GUARD_END(u"KCharSettingDlg::CurrentFace")
}

// The hair counterpart of CurrentFace, with kHairStyles as row width and the same default entry
// for an index outside the table.
const SCharAppearanceEntry& KCharSettingDlg::CurrentHair() const {
    K_GUARD_BEGIN
    const int32_t type = GetCharType();
    const int32_t index = type * kHairStyles + m_anHairStyle[m_nGender & 1];
    static const SCharAppearanceEntry kEmpty;
    return index >= 0 && index < kTypes * kHairStyles ? m_aHair[index] : kEmpty;
    K_GUARD_END(u"KCharSettingDlg::CurrentHair")
}

void KCharSettingDlg::RefreshGenderLabel() {
    K_GUARD_BEGIN
    CreateLabel(m_pGenderLabel, CreateShort(CreateText(m_nGender == 1 ? 2550 : 2551)));
    K_GUARD_END(u"KCharSettingDlg::RefreshGenderLabel")
}

// Puts the panel back to the first race open for creation, gender 1, and face and hair 0 for both
// genders. The choices are assigned before the labels are filled, because CurrentFace and
// CurrentHair look their entries up from them.
void KCharSettingDlg::ResetSetting() {
    K_GUARD_BEGIN
    m_nRace = CLoginManager::Instance()->GetFirstEnableCreateRace();
    m_nGender = 1;
    m_anFace[0] = m_anFace[1] = 0;
    m_anHairStyle[0] = m_anHairStyle[1] = 0;
    if (m_pNameEdit) m_pNameEdit->SetWindowText(KBasicString(), 0);
    CreateLabel(m_pRaceLabel, m_astrRaceName[m_nRace]);
    RefreshGenderLabel();
    CreateLabel(m_pFaceLabel, CurrentFace().strName);
    CreateLabel(m_pHairLabel, CurrentHair().strName);
    if (KOrvanCreateCharDlg* dialog = CreateDialog()) dialog->UpdateRaceInfo(m_nRace);
    K_GUARD_END(u"KCharSettingDlg::ResetSetting")
}

// Steps down through the races open for creation and wraps at the lower end. If those were 0, 2
// and 4, a press at 4 would ask for the one before it, and a press at 0 would go to 4.
void KCharSettingDlg::OnChooseRaceL() {
    K_GUARD_BEGIN
    CLoginManager* login = CLoginManager::Instance();
    m_nRace = login->GetFirstEnableCreateRace() < m_nRace ? login->GetPrevEnableCreateRace(m_nRace)
                                                           : login->GetLastEnableCreateRace();
    StartChooseRace();
    K_GUARD_END(u"KCharSettingDlg::OnChooseRaceL")
}

// The mirror of OnChooseRaceL: at the last open race it wraps to the first.
void KCharSettingDlg::OnChooseRaceR() {
    K_GUARD_BEGIN
    CLoginManager* login = CLoginManager::Instance();
    m_nRace = m_nRace < login->GetLastEnableCreateRace() ? login->GetNextEnableCreateRace(m_nRace)
                                                          : login->GetFirstEnableCreateRace();
    StartChooseRace();
    K_GUARD_END(u"KCharSettingDlg::OnChooseRaceR")
}

// Covers the face, hair, colour and random buttons only. Race and gender arrows are handled apart,
// because ChooseRace makes those usable again while these stay disabled.
void KCharSettingDlg::SetAppearanceButtons(int32_t state) {
    K_GUARD_BEGIN
    for (KButtonBase* button : {m_pFaceLButton, m_pFaceRButton, m_pHairLButton, m_pHairRButton, m_pHairColorButton,
                                m_pRandomButton})
        CreateButton(button, state);
    K_GUARD_END(u"KCharSettingDlg::SetAppearanceButtons")
}

// First half of a race change. The caller has already stored the new race in m_nRace; this method
// starts the transition and disables the controls, and ChooseRace does the actual switch when the
// board's end callback arrives.
void KCharSettingDlg::StartChooseRace() {
    K_GUARD_BEGIN
    CLoginManager::Instance()->m_bFirstChoose = 1;
    RefreshGenderLabel();
    KBoardTransition* board =
        CTransitionManager::Exists() ? CTransitionManager::Instance()->GetDefaultBoardTransition(1, 0) : nullptr;
    if (board) {
        board->SetMaterial(0, 0, KBasicString(u"SYS.BLK"));
        // The board carries this panel as a plain integer that OnChooseRaceCallBack casts back, so
        // the panel must still exist when the transition ends. Owner and callback are set before
        // ShowIn so they are in place whenever it finishes.
        board->m_pEndCallBackData = reinterpret_cast<uintptr_t>(this);
        board->m_pfnEndCallBack = &KCharSettingDlg::OnChooseRaceCallBack;
        board->ShowIn(1.0f, 2, 0);
    }
    if (g_pActiveViewport) {
        // The height and the last rotation value are offsets from where the view stands now, while
        // the first two rotation values are absolute. Each race change therefore moves the view on
        // from its current place.
        KVector3 position = g_pActiveViewport->m_Pos;
        position.z += 2.0f;
        g_pActiveViewport->MoveBlend(position, KRotation{0, 2048, g_pActiveViewport->m_Rot.yaw + 128}, 3.0f);
    }
    // Fades the old race's help out; ChooseRace later replaces its text and fades it back in.
    if (KOrvanCreateCharDlg* dialog = CreateDialog()) dialog->SetRaceHelpFade(0);
    CreateLabel(m_pGenderLabel, KBasicString());
    CreateLabel(m_pFaceLabel, KBasicString());
    CreateLabel(m_pHairLabel, KBasicString());
    // With the arrows disabled, a second race change cannot be clicked while the first is still
    // waiting for its callback.
    for (KButtonBase* button : {m_pRaceLButton, m_pRaceRButton, m_pGenderLButton, m_pGenderRButton})
        CreateButton(button, 2);
    SetAppearanceButtons(2);
    // Without a board there is nothing to wait for.
    if (!board) ChooseRace();
    K_GUARD_END(u"KCharSettingDlg::StartChooseRace")
}

int KCharSettingDlg::OnChooseRaceCallBack(uintptr_t owner) {
    K_GUARD_BEGIN
    if (owner) reinterpret_cast<KCharSettingDlg*>(owner)->ChooseRace();
    return 0;
    K_GUARD_END(u"KCharSettingDlg::OnChooseRaceCallBack")
}

// Second half of a race change, reached from the board callback or directly when there is no
// board. It loads the new race's looks, clears the old picks, and returns the race and gender
// arrows to use.
void KCharSettingDlg::ChooseRace() {
    K_GUARD_BEGIN
    CLoginManager* login = CLoginManager::Instance();
    // The transition can end after the player has left the creation state; in that case neither
    // the models nor the dialog are touched.
    if (!login->InCreateState()) return;
    login->m_bFirstChoose = 1;
    if (KOrvanCreateCharDlg* dialog = CreateDialog()) {
        dialog->DisableRotateAndZoom();
        // A fade-in starts fully transparent, so the help text can be replaced right after it
        // without the new text appearing at once.
        dialog->SetRaceHelpFade(1);
        dialog->UpdateRaceInfo(m_nRace);
    }
    // Sets the look of both genders of the new race, the unselected one first. With gender 1
    // selected the calls are made for 0 and then 1, and the second flip leaves m_nGender as it
    // was.
    m_nGender ^= 1;
    login->SetLoginModelLook(m_nRace, m_nGender, 1, 1, 0);
    m_nGender ^= 1;
    login->SetLoginModelLook(m_nRace, m_nGender, 1, 1, 0);
    // Picks are cleared before UpdateManagerAppearance reads them. The face count depends on the
    // race, so an index kept from the old race could lie beyond the new one's faces.
    m_anFace[0] = m_anFace[1] = 0;
    m_anHairStyle[0] = m_anHairStyle[1] = 0;
    CreateLabel(m_pFaceLabel, KBasicString());
    CreateLabel(m_pHairLabel, KBasicString());
    UpdateManagerAppearance();
    CreateLabel(m_pRaceLabel, m_astrRaceName[m_nRace]);
    login->ChooseRace();
    // Starts a pause of 0.5 measured from the frame timer's total time. ChooseGenderArrow asks
    // IsOnPauseTime first and drops presses made during the pause.
    login->m_dPauseTime = 0.5;
    login->m_bPause = 1;
    login->m_dPauseStart = CFrameTimer::Instance()->m_dTotalTime;
    // Set again after login->ChooseRace() so that the flag is 1 on leaving, whatever that call did
    // with it. Zooming, rotating and creating stay refused until a gender is picked.
    login->m_bFirstChoose = 1;
    // Until then the gender label shows this text in place of a gender name.
    CreateLabel(m_pGenderLabel, CreateShort(CreateText(2552)));
    for (KButtonBase* button : {m_pRaceLButton, m_pRaceRButton, m_pGenderLButton, m_pGenderRButton})
        CreateButton(button, 0);
    K_GUARD_END(u"KCharSettingDlg::ChooseRace")
}

void KCharSettingDlg::OnChooseGenderL() { K_GUARD_BEGIN ChooseGenderArrow(0);  K_GUARD_END(u"KCharSettingDlg::OnChooseGenderL") }

void KCharSettingDlg::OnChooseGenderR() { K_GUARD_BEGIN ChooseGenderArrow(1);  K_GUARD_END(u"KCharSettingDlg::OnChooseGenderR") }

// Either gender arrow: the first choice after a race change takes the
// arrow's gender; later ones toggle.
void KCharSettingDlg::ChooseGenderArrow(int32_t gender) {
    K_GUARD_BEGIN
    KOrvanCreateCharDlg* dialog = CreateDialog();
    // Done before the pause test, so rotation stops even when the press itself is then ignored.
    if (dialog) dialog->SwitchAutoRotateButtonState(1);
    CLoginManager* login = CLoginManager::Instance();
    if (login->IsOnPauseTime()) return;
    // A zoomed view is first brought back out. m_bZoomAgain asks TickWindow to zoom in again once
    // the model's script has run out.
    if (login->m_bZoomIn) {
        login->ZoomLoginModel(0);
        m_bZoomAgain = 1;
    }
    if (login->m_bFirstChoose) {
        m_nGender = gender;
        login->FirstChooseIsFalse();
        login->ChooseGender(1, 1);
    } else {
        // m_nGender is left alone on this path; the flip is made in OnChooseGender when that is
        // called with a non-zero toggle.
        login->ChooseGender(0, 1);
    }
    K_GUARD_END(u"KCharSettingDlg::ChooseGenderArrow")
}

// Applies the gender to the label, the model and the stored appearance. The flip comes first
// because all the later lookups depend on m_nGender. Face and hair picks are kept per gender, so
// switching back brings the earlier picks back until a race change clears them.
void KCharSettingDlg::OnChooseGender(int32_t toggle) {
    K_GUARD_BEGIN
    if (toggle) m_nGender ^= 1;
    RefreshGenderLabel();
    OnDirtyNotify();
    CLoginManager* login = CLoginManager::Instance();
    login->SetLoginModelLook(m_nRace, m_nGender, 0, 0, 1);
    login->SetLoginCurrentModel(m_nRace, m_nGender);
    CreateLabel(m_pFaceLabel, CurrentFace().strName);
    CreateLabel(m_pHairLabel, CurrentHair().strName);
    UpdateManagerAppearance();
    K_GUARD_END(u"KCharSettingDlg::OnChooseGender")
}

// Common ending of the face, hair and random handlers: it stores the look in the login manager,
// then zooms in if the view is not already close.
void KCharSettingDlg::AfterLookChange() {
    K_GUARD_BEGIN
    UpdateManagerAppearance();
    CLoginManager* login = CLoginManager::Instance();
    if (!login->m_bZoomIn) login->ZoomLoginModel(1);
    K_GUARD_END(u"KCharSettingDlg::AfterLookChange")
}

// Puts the current face on the preview model. A default entry with item id 0 leaves the model's
// face as it is, yet the resources are still queried and the label is updated to the entry's name.
void KCharSettingDlg::ApplyFace() {
    K_GUARD_BEGIN
    const SCharAppearanceEntry& entry = CurrentFace();
    if (KPlayerBase* model = CLoginManager::Instance()->GetCurrentLoginModel()) {
        if (entry.dwItemID) model->SetupFace(entry.dwItemID);
        // Looked up after SetupFace, so this is the attachment that call left in place, not the
        // previous one.
        if (KActor* face = model->m_apAttachment[KPlayerBase::kAttachFace]) face->DirectQueryResource();
        model->DirectQueryResource();
        model->GetCurrentKeyFrame(0);
    }
    CreateLabel(m_pFaceLabel, entry.strName);
    K_GUARD_END(u"KCharSettingDlg::ApplyFace")
}

// Same steps as ApplyFace, for the hair attachment.
void KCharSettingDlg::ApplyHair() {
    K_GUARD_BEGIN
    const SCharAppearanceEntry& entry = CurrentHair();
    if (KPlayerBase* model = CLoginManager::Instance()->GetCurrentLoginModel()) {
        if (entry.dwItemID) model->SetupHair(entry.dwItemID);
        if (KActor* hair = model->m_apAttachment[KPlayerBase::kAttachHair]) hair->DirectQueryResource();
        model->DirectQueryResource();
        model->GetCurrentKeyFrame(0);
    }
    CreateLabel(m_pHairLabel, entry.strName);
    K_GUARD_END(u"KCharSettingDlg::ApplyHair")
}

// Steps back through the faces and wraps to the last one. With 4 faces, 2 becomes 1 and 0 becomes
// 3. The reference writes straight into the current gender's slot, so the other gender's pick is
// untouched.
void KCharSettingDlg::OnChooseFaceL() {
    K_GUARD_BEGIN
    const int32_t count = GetFaceCount(m_nRace);
    int32_t& face = m_anFace[m_nGender & 1];
    face = face <= 0 ? count - 1 : face - 1;
    ApplyFace();
    AfterLookChange();
    K_GUARD_END(u"KCharSettingDlg::OnChooseFaceL")
}

void KCharSettingDlg::OnChooseFaceR() {
    K_GUARD_BEGIN
    const int32_t count = GetFaceCount(m_nRace);
    int32_t& face = m_anFace[m_nGender & 1];
    // Using >= instead of equality also brings an index beyond the last face back to 0. With 4
    // faces, 3 becomes 0.
    face = face >= count - 1 ? 0 : face + 1;
    ApplyFace();
    AfterLookChange();
    K_GUARD_END(u"KCharSettingDlg::OnChooseFaceR")
}

// Wraps like the faces do, but with a fixed count, since every race has the same number of styles.
void KCharSettingDlg::OnChooseHairStyleL() {
    K_GUARD_BEGIN
    int32_t& hair = m_anHairStyle[m_nGender & 1];
    hair = hair <= 0 ? kHairStyles - 1 : hair - 1;
    ApplyHair();
    AfterLookChange();
    K_GUARD_END(u"KCharSettingDlg::OnChooseHairStyleL")
}

void KCharSettingDlg::OnChooseHairStyleR() {
    K_GUARD_BEGIN
    int32_t& hair = m_anHairStyle[m_nGender & 1];
    hair = hair >= kHairStyles - 1 ? 0 : hair + 1;
    ApplyHair();
    AfterLookChange();
    K_GUARD_END(u"KCharSettingDlg::OnChooseHairStyleR")
}

// Draws face and hair independently, so the same look can come up again; the hair colour is not
// changed. The remainder keeps the index in range: a draw of 17 with 4 faces gives 1. It needs a
// face count above zero.
void KCharSettingDlg::OnRandom() {
    K_GUARD_BEGIN
    m_anFace[m_nGender & 1] = Platform::Rand() % GetFaceCount(m_nRace);
    m_anHairStyle[m_nGender & 1] = Platform::Rand() % kHairStyles;
    ApplyFace();
    ApplyHair();
    AfterLookChange();
    K_GUARD_END(u"KCharSettingDlg::OnRandom")
}

void KCharSettingDlg::OnBtnChangeHairColor() {
    K_GUARD_BEGIN
    KWindowManager* windows = CreateWindows();
    auto* palette = windows ? windows->FindDialog<KOrvanPaletteDlg>(KOrvanPaletteDlg::kKind) : nullptr;
    // Kept so that the cancel callback can ask this palette for the original colour.
    m_pPaletteDlg = palette;
    if (palette) {
        // With the palette already showing, the button only sends a different show mode. The setup
        // below is skipped, so the colour recorded as original is not overwritten by one that is
        // merely being previewed.
        if (!palette->IsHidden()) {
            windows->ShowDialog(1, KOrvanPaletteDlg::kKind, 0);
        } else {
            const uint32_t colour = GetNewRoleHairColor();
            // The model's present colour becomes both the starting colour and the one to return to
            // on cancel.
            palette->SetOriginalColor(colour);
            palette->m_dwCurrentColor = colour;
            // The callbacks are static functions that receive this panel back as owner.
            // KOrvanCreateCharDlg::OnShowWindow releases that link when the dialog is hidden.
            palette->SetPreviewCallback(this, &KCharSettingDlg::OnPreviewHairColorCallBack);
            palette->SetDecideCallback(this, &KCharSettingDlg::OnDecideHairColorCallBack);
            palette->SetCancelCallback(this, &KCharSettingDlg::OnCancelHairColorCallBack);
            windows->ShowDialog(0x12, KOrvanPaletteDlg::kKind, 0);
        }
    }
    CLoginManager* login = CLoginManager::Instance();
    if (!login->m_bZoomIn) login->ZoomLoginModel(1);
    K_GUARD_END(u"KCharSettingDlg::OnBtnChangeHairColor")
}

// Preview colours go onto the model at once, so deciding just applies the final colour in the same
// way and cancelling has to put the original back.
void KCharSettingDlg::OnPreviewHairColorCallBack(void* owner, uint32_t colour) {
    K_GUARD_BEGIN
    if (owner) static_cast<KCharSettingDlg*>(owner)->SetNewRoleHairColor(colour);
    K_GUARD_END(u"KCharSettingDlg::OnPreviewHairColorCallBack")
}

void KCharSettingDlg::OnDecideHairColorCallBack(void* owner, uint32_t colour) {
    K_GUARD_BEGIN
    if (owner) static_cast<KCharSettingDlg*>(owner)->SetNewRoleHairColor(colour);
    K_GUARD_END(u"KCharSettingDlg::OnDecideHairColorCallBack")
}

// Undoes the previews by reapplying the colour the palette recorded when it was opened.
void KCharSettingDlg::OnCancelHairColorCallBack(void* owner) {
    K_GUARD_BEGIN
    auto* setting = static_cast<KCharSettingDlg*>(owner);
    if (!setting) return;
    auto* palette = dynamic_cast<KOrvanPaletteDlg*>(setting->m_pPaletteDlg);
    if (palette) setting->SetNewRoleHairColor(palette->GetOriginalColor());
    K_GUARD_END(u"KCharSettingDlg::OnCancelHairColorCallBack")
}

// The model is coloured first, because UpdateManagerAppearance reads the hair colour back from the
// login model. In the reverse order the stored look would keep the previous colour.
void KCharSettingDlg::SetNewRoleHairColor(uint32_t colour) {
    K_GUARD_BEGIN
    if (KPlayerBase* model = CLoginManager::Instance()->GetCurrentLoginModel()) model->SetHairColor(colour);
    UpdateManagerAppearance();
    K_GUARD_END(u"KCharSettingDlg::SetNewRoleHairColor")
}

// Packs the four colour bytes with the first one lowest: 0x10, 0x20, 0x30, 0xFF give 0xFF302010.
// Each byte is widened to unsigned before shifting, so a high last byte cannot run into a sign
// bit. Without a model the result is 0.
uint32_t KCharSettingDlg::GetNewRoleHairColor() {
    K_GUARD_BEGIN
    KPlayerBase* model = CLoginManager::Instance()->GetCurrentLoginModel();
    if (!model) return 0;
    const uint8_t* c = model->GetHairColor();
    return uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | uint32_t(c[3]) << 24;
    K_GUARD_END(u"KCharSettingDlg::GetNewRoleHairColor")
}

// Builds a complete look record from the current choices and hands it to the login manager.
// CreateNewChar receives only a name and a password, so each change of look has to pass through
// here to be part of the new character.
void KCharSettingDlg::UpdateManagerAppearance() {
    K_GUARD_BEGIN
    CLoginManager* login = CLoginManager::Instance();
    SCreateGamePlayerInfo look;
    look.byCharType = uint8_t(GetCharType());
    look.dwFaceID = CurrentFace().dwItemID;
    look.dwHairID = CurrentHair().dwItemID;
    login->GetLoginModelHairColor(look.abyHairColor);
    login->SetNewCharAppearance(look);
    K_GUARD_END(u"KCharSettingDlg::UpdateManagerAppearance")
}

void KCharSettingDlg::OnCheckCharName() {
    K_GUARD_BEGIN
    const KBasicString name = GetCharName();
    if (name.IsEmpty()) return;
    // Input is locked before the local test because CheckCreateName unlocks it again when it
    // refuses. After a name has been accepted locally, the edit and the button stay locked until
    // OnCheckCharNameState is called with 0.
    OnCheckCharNameState(1);
    if (KOrvanCreateCharDlg* dialog = CreateDialog()) dialog->RefreshEnableButton(1);
    if (!CheckCreateName(name)) return;
    CLoginManager::Instance()->CheckCharName(name);
    K_GUARD_END(u"KCharSettingDlg::OnCheckCharName")
}

// Locks or unlocks the name edit and its check button together. On unlocking, the edit also gets
// the focus back so typing can go on.
void KCharSettingDlg::OnCheckCharNameState(int32_t locked) {
    K_GUARD_BEGIN
    if (m_pNameEdit) m_pNameEdit->SetLockInput(locked);
    if (!locked) SetEditObtainFocus();
    CreateButton(m_pCheckNameButton, locked ? 2 : 0);
    K_GUARD_END(u"KCharSettingDlg::OnCheckCharNameState")
}

void KCharSettingDlg::SetEditObtainFocus() {
    K_GUARD_BEGIN
    if (m_pNameEdit)
        if (KWindowManager* windows = CreateWindows()) windows->SetFocus(m_pNameEdit);
    K_GUARD_END(u"KCharSettingDlg::SetEditObtainFocus")
}

KBasicString KCharSettingDlg::GetCharName() { K_GUARD_BEGIN return m_pNameEdit ? m_pNameEdit->GetWindowText() : KBasicString();  K_GUARD_END(u"KCharSettingDlg::GetCharName") }

// Returns 1 when the name may be used. The rules below hold for region 4 only; for other regions
// the answer is 1 at once. Both the name check button and OnCreate go through here.
int KCharSettingDlg::CheckCreateName(const KBasicString& name) {
    K_GUARD_BEGIN
    const int32_t region = CreateRegion();
    if (region != 4) return 1;
    // Each refusal shows its reason, unlocks the name edit and returns 0, so callers have nothing
    // to clean up.
    auto refuse = [this](const KBasicString& text) {
        CreateShowMessage(text);
        OnCheckCharNameState(0);
        return 0;
    };
    // The minimum applies to the measured text width, not to the number of characters in the
    // string.
    if (CD3DCacheFont::CalcTextWidth(name.c_str()) < 4) return refuse(CreateUIText(29130));
    const std::u16string_view view = name.View();
    // Only the first character matters for this rule: 1abc is refused, a1bc passes on to the next
    // test.
    if (!view.empty() && view[0] >= u'0' && view[0] <= u'9') return refuse(CreateUIText(29131));
    // Refuses three equal characters in a row. In abbbc the match is found at index 3, while abbab
    // passes. Starting at 2 keeps both look-backs inside the string, and shorter names skip the
    // loop.
    for (size_t i = 2; i < view.size(); ++i)
        if (view[i] == view[i - 1] && view[i] == view[i - 2]) return refuse(CreateUIText(29132));
    if (CIgnoreWordManager::Exists() && (CIgnoreWordManager::Instance()->CheckChatIgnoreWord(name) ||
                                         CIgnoreWordManager::Instance()->CheckCreateIgnoreWord(name))) {
        // Here the edit is emptied, whereas the refusals above leave the text in place to be
        // corrected.
        if (m_pNameEdit) m_pNameEdit->SetWindowText(KBasicString(), 0);
        return refuse(CreateText(11031));
    }
    return 1;
    K_GUARD_END(u"KCharSettingDlg::CheckCreateName")
}

// =============================================================================== KRaceHelpWindow

void KRaceHelpWindow::class_PropertiesSetup() {}

void KRaceHelpWindow::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    m_pHelpViewer = CreateChild<KOrvanTextImageViewer>(this, 0);
    m_pBackground = CreateChild<KWindowBase>(this, 1);
    // The text ids are in race order, because UpdateRaceInfo picks the help text by race number.
    static constexpr int32_t kHelpTexts[5] = {2553, 2554, 2555, 2556, 2557};
    for (int32_t r = 0; r < 5; ++r) m_astrRaceHelp[r] = CreateText(kHelpTexts[r]);
    K_GUARD_END(u"KRaceHelpWindow::InitWindow")
}

// Draws the help at a strength taken from the dialog's fade timer, which TickWindow counts down.
// With an alpha level of 255, a fade-in of 3.0 and 0.75 left, the factor is 1 - 0.25 = 0.75,
// giving 191 for the text and, at 0.6, 114 for the background. Without a dialog nothing is drawn.
void KRaceHelpWindow::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    KOrvanCreateCharDlg* dialog = CreateDialog();
    if (!dialog || IsHidden()) return;
    // A duration of zero counts as a finished fade: fully visible for a fade-in, invisible for a
    // fade-out. It also avoids a division by zero.
    float factor = dialog->m_fRaceHelpFadeDuration > 0.0f
                       ? dialog->m_fRaceHelpFadeTime / dialog->m_fRaceHelpFadeDuration
                       : 0.0f;
    if (dialog->m_bRaceHelpFadeIn) factor = 1.0f - factor;
    const float alpha = float(m_byAlphaLevel) * factor;
    if (m_pBackground) {
        m_pBackground->m_byAlphaLevel = uint8_t(alpha * (CreateRegion() == 6 ? 0.9f : 0.6f));
        // At the help window's corner, whatever place the layout gives the
        // background window: it is given the help window's size.
        KColor white{255, 255, 255, 255};
        DrawWindowPictureAt(*m_pBackground, 0, float(origin.x + m_nX), float(origin.y + m_nY), 1.0f, 1.0f, 0, &white,
                            0, 0, 0);
    }
    if (m_pHelpViewer) m_pHelpViewer->m_byAlphaLevel = uint8_t(alpha);
    // Called after the background picture, so whatever the base class draws lies on top of it.
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KRaceHelpWindow::RenderWindow")
}

// Gives the background the help window's size, which RenderWindow relies on when it draws the
// picture at the window's corner.
void KRaceHelpWindow::OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) {
    K_GUARD_BEGIN
    KWindowBase::OnAdjustLayout(screenWidth, screenHeight);
    if (m_pBackground) {
        m_pBackground->m_nWidth = m_nWidth;
        m_pBackground->m_nHeight = m_nHeight;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KRaceHelpWindow::OnAdjustLayout")
}

void KLoginRichEditor::class_PropertiesSetup() {}

// =============================================================================== KOrvanCreateCharDlg

void KOrvanCreateCharDlg::class_PropertiesSetup() {}

void KOrvanCreateCharDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // As in the setting panel, children are taken by layout position. A missing setting panel is
    // logged but does not stop the setup, so the other methods test m_pSettingDlg for themselves.
    m_pSettingDlg = CreateChild<KCharSettingDlg>(this, 0);
    m_pPrevButton = CreateChild<KButtonBase>(this, 1);
    m_pCreateButton = CreateChild<KButtonBase>(this, 2);
    m_pZoomButton = CreateChild<KButtonBase>(this, 3);
    m_pAutoRotateButton = CreateChild<KButtonBase>(this, 4);
    m_pRaceHelp = CreateChild<KRaceHelpWindow>(this, 5);
    m_pPrevHighlight = CreateChild<KWindowBase>(this, 6);
    m_pCreateHighlight = CreateChild<KWindowBase>(this, 7);
    if (!m_pSettingDlg) CreateLog(LOG_ERROR, u"KOrvanCreateCharDlg::InitWindow the layout has no setting panel\n");
    if (m_pPrevButton) m_pPrevButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnPrev(); };
    if (m_pCreateButton)
        m_pCreateButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnCreate(); };
    if (m_pZoomButton) {
        m_pZoomButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnZoom(); };
        // The login manager may already be zoomed in, so the button's pictures are matched to its
        // state from the start.
        SetZoomPicState(CLoginManager::Instance()->m_bZoomIn);
    }
    if (m_pAutoRotateButton)
        m_pAutoRotateButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnAutoRotate(); };
    K_GUARD_END(u"KOrvanCreateCharDlg::InitWindow")
}

// Places the controls from the screen size. At 1024 by 768 the panel's right edge is at 993 and
// its top at 138, the previous button is at 48, 652, the create button at 452, 652, the zoom
// button at 830, 646 and the rotate button at 889, 646.
void KOrvanCreateCharDlg::OnAdjustLayout(int32_t w, int32_t h) {
    K_GUARD_BEGIN
    KDialogBase::OnAdjustLayout(w, h);
    if (m_pSettingDlg)
        m_pSettingDlg->MoveTo(int32_t(float(w) * 0.97f) - m_pSettingDlg->m_nWidth, int32_t(float(h) * 0.18f), 0);
    if (m_pPrevButton) m_pPrevButton->MoveTo(48, int32_t(float(h) * 0.85f), 0);
    if (m_pCreateButton) m_pCreateButton->MoveTo((w - 119) / 2, int32_t(float(h) * 0.85f), 0);
    if (m_pZoomButton) m_pZoomButton->MoveTo(w - 194, int32_t(float(h) * 0.842f), 0);
    if (m_pAutoRotateButton) m_pAutoRotateButton->MoveTo(w - 135, int32_t(float(h) * 0.842f), 0);
    if (m_pRaceHelp) {
        m_pRaceHelp->MoveTo(int32_t(float(w) * 0.03f), int32_t(float(h) * 0.18f), 0);
        // Called explicitly after the move so that the help window's background takes on its size
        // again.
        m_pRaceHelp->OnAdjustLayout(w, h);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanCreateCharDlg::OnAdjustLayout")
}

// Draws the highlights before the base class draws, so they end up beneath the buttons. A button
// at x 48 gets its highlight at 34, plus the dialog's own position. It calls KWindowBase directly
// and so bypasses KDialogBase's drawing.
void KOrvanCreateCharDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KColor white{GetAlphaLevel(0), 255, 255, 255};
    const float x = float(origin.x + m_nX), y = float(origin.y + m_nY);
    // Each highlight 14 pixels out to the left of and above its button,
    // whatever the highlight's own place in the layout.
    if (m_pPrevHighlight && m_pPrevButton)
        DrawWindowPictureAt(*m_pPrevHighlight, 0, x + float(m_pPrevButton->m_nX) - 14.0f,
                            y + float(m_pPrevButton->m_nY) - 14.0f, 1.0f, 1.0f, 0, &white, 0, 0, 0);
    if (m_pCreateHighlight && m_pCreateButton)
        DrawWindowPictureAt(*m_pCreateHighlight, 0, x + float(m_pCreateButton->m_nX) - 14.0f,
                            y + float(m_pCreateButton->m_nY) - 14.0f, 1.0f, 1.0f, 0, &white, 0, 0, 0);
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanCreateCharDlg::RenderWindow")
}

// Turns elapsed time into whole rotation steps of 0.02 each, negative for the turning direction.
// An elapsed 0.05 from an empty accumulator gives -2 steps and leaves about 0.01 for the next
// call, so the speed does not depend on the frame rate.
int32_t KOrvanCreateCharDlg::AutoRotateSteps(double elapsed) {
    K_GUARD_BEGIN
    s_dAutoRotateAccum += elapsed;
    // The small tolerance keeps rounding from repeated additions from holding back a step that is
    // due.
    if (s_dAutoRotateAccum < 0.02 - 1e-9) return 0;
    const int32_t steps = int32_t(-s_dAutoRotateAccum * 100.0 * 0.5);
    while (s_dAutoRotateAccum >= 0.02 - 1e-9) s_dAutoRotateAccum -= 0.02;
    // That same tolerance lets the loop subtract slightly more than is there, so a tiny negative
    // remainder is set to zero.
    if (s_dAutoRotateAccum < 0.0) s_dAutoRotateAccum = 0.0;
    return steps;
    K_GUARD_END(u"KOrvanCreateCharDlg::AutoRotateSteps")
}

void KOrvanCreateCharDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    CLoginManager* login = CLoginManager::Instance();
    // Time is added only while rotation is on, so switching it back on does not cause a jump for
    // the time in between.
    if (m_bAutoRotate) {
        const int32_t steps = AutoRotateSteps(elapsed);
        if (steps) login->RotateLoginModel(steps);
    }
    if (m_fRaceHelpFadeTime > 0.0f) {
        m_fRaceHelpFadeTime -= float(elapsed);
        // RenderWindow of the help window divides this by the duration, so it must stop at exactly
        // zero for the fade to end.
        if (m_fRaceHelpFadeTime < 0.0f) m_fRaceHelpFadeTime = 0.0f;
    }
    // Carries out a creation requested from the name edit, outside the edit's own notification.
    // The flag is cleared after the call, so a request raised during OnCreate is dropped along
    // with it.
    if (m_bCreatePending) {
        OnCreate();
        m_bCreatePending = 0;
    }
    // Completes the zoom that ChooseGenderArrow put off. It waits until the model's script is
    // finished, and the request stays pending while there is no current model.
    if (m_pSettingDlg && m_pSettingDlg->m_bZoomAgain) {
        if (KPlayerBase* model = login->GetCurrentLoginModel()) {
            KScriptController* script = model->GetScriptController();
            // A disabled or absent script counts as ended. With 5 commands, index 4 is still
            // running and index 5 is past the end.
            const bool ended = !model->m_bEnableScript || !script || script->m_nCurIndex >= script->m_vecpScriptCmd.Count();
            if (ended) {
                login->ZoomLoginModel(1);
                m_pSettingDlg->m_bZoomAgain = 0;
            }
        }
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanCreateCharDlg::TickWindow")
}

int KOrvanCreateCharDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (!m_pParent && KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(this);
    const int result = KWindowBase::OnLButtonDown(origin, cursor);
    // Dragging starts only when the base class did not handle the click, so pressing a button does
    // not move the dialog. The mouse is captured so that the drag goes on outside the window.
    if (!result && m_bCanMove) {
        m_bMoving = 1;
        ObtainCapture();
    }
    return result;
    K_GUARD_END(u"KOrvanCreateCharDlg::OnLButtonDown")
}

// Two key codes start creation, just as the create button does; others return 0 as not handled.
int KOrvanCreateCharDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != 28 && key != 156) return 0;
    OnCreate();
    return 1;
    K_GUARD_END(u"KOrvanCreateCharDlg::OnKey")
}

void KOrvanCreateCharDlg::OnEditNotify(int32_t code, KWindowBase* sender) {
    // Code 1 from the name edit with some text in it asks for creation, which TickWindow then
    // carries out. Any notification, from whatever sender, refreshes the create button.
    K_GUARD_BEGIN
    if (code == 1 && sender && m_pSettingDlg && sender == m_pSettingDlg->m_pNameEdit &&
        !m_pSettingDlg->GetCharName().IsEmpty())
        m_bCreatePending = 1;
    RefreshEnableButton();
    K_GUARD_END(u"KOrvanCreateCharDlg::OnEditNotify")
}

int KOrvanCreateCharDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (!shown) {
        // The palette opened for the hair colour closes with the window (a
        // cancel), so it never calls back into a panel that is gone.
        if (m_pSettingDlg && KWindowManager::Exists())
            if (auto* palette = KWindowManager::Instance()->FindDialog<KOrvanPaletteDlg>(KOrvanPaletteDlg::kKind))
                palette->ReleaseOwner(m_pSettingDlg);
        return result;
    }
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    // Works without the setting panel too: the button is then simply disabled, before the missing
    // panel is logged below.
    RefreshEnableButton();
    if (!m_pSettingDlg) {
        CreateLog(LOG_ERROR, u"KOrvanCreateCharDlg::OnShowWindow without the setting panel\n");
        return result;
    }
    m_pSettingDlg->SetEditObtainFocus();
    return result;
    K_GUARD_END(u"KOrvanCreateCharDlg::OnShowWindow")
}

int KOrvanCreateCharDlg::OnDirtyNotify() {
    K_GUARD_BEGIN
    if (m_pSettingDlg) m_pSettingDlg->OnDirtyNotify();
    return KDialogBase::OnDirtyNotify();
    K_GUARD_END(u"KOrvanCreateCharDlg::OnDirtyNotify")
}

// Only visible children count as part of the dialog. The space between them reports 0, so the
// mouse there is not taken as being over this window.
int KOrvanCreateCharDlg::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecChild.Count(); ++i) {
        KWindowBase* child = m_vecChild[i];
        if (child && !child->IsHidden() && child->MouseCursorInWindow(ox + m_nX, oy + m_nY, px, py)) return 1;
    }
    return 0;
    K_GUARD_END(u"KOrvanCreateCharDlg::MouseCursorInWindow")
}

// Prepares the screen for a fresh character and returns 0, or -1 without the setting panel. The
// reset comes first because the race is read from it.
int KOrvanCreateCharDlg::InitPlayer() {
    K_GUARD_BEGIN
    if (!m_pSettingDlg) {
        CreateLog(LOG_ERROR, u"KOrvanCreateCharDlg::InitPlayer without the setting panel\n");
        return -1;
    }
    m_pSettingDlg->ResetSetting();
    CLoginManager* login = CLoginManager::Instance();
    const int32_t race = m_pSettingDlg->m_nRace;
    // Sets the look for both genders, the selected one last, as ChooseRace does; m_nGender ends up
    // unchanged.
    m_pSettingDlg->m_nGender ^= 1;
    login->SetLoginModelLook(race, m_pSettingDlg->m_nGender, 1, 0, 1);
    m_pSettingDlg->m_nGender ^= 1;
    login->SetLoginModelLook(race, m_pSettingDlg->m_nGender, 1, 0, 1);
    m_pSettingDlg->UpdateManagerAppearance();
    return 0;
    K_GUARD_END(u"KOrvanCreateCharDlg::InitPlayer")
}

void KOrvanCreateCharDlg::UpdateRaceInfo(int32_t race) {
    // The help texts exist for races 0 to 4 only, so any other number is ignored.
    K_GUARD_BEGIN
    if (race < 0 || race > 4 || !m_pRaceHelp) return;
    if (KOrvanTextImageViewer* viewer = m_pRaceHelp->m_pHelpViewer) {
        // Parsing adds windows to the viewer, so the previous race's text has to be cleared first
        // or both would be shown.
        viewer->ClearSubWindow();
        viewer->ParseHelpScript_AddWindow(m_pRaceHelp->m_astrRaceHelp[race]);
    }
    int32_t w = 0, h = 0;
    CreateScreenSize(w, h);
    m_pRaceHelp->MoveTo(int32_t(float(w) * 0.03f), int32_t(float(h) * 0.18f), 0);
    OnAdjustLayout(w, h);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanCreateCharDlg::UpdateRaceInfo")
}

// Starts a fade by setting the remaining time equal to the duration: a fade-in begins invisible, a
// fade-out fully visible. Time left over from an earlier fade is discarded.
void KOrvanCreateCharDlg::SetRaceHelpFade(int32_t fadeIn) {
    m_bRaceHelpFadeIn = fadeIn ? 1 : 0;
    m_fRaceHelpFadeDuration = m_fRaceHelpFadeTime = fadeIn ? 3.0f : 0.4f;
}

void KOrvanCreateCharDlg::OnPrev() { K_GUARD_BEGIN CLoginManager::Instance()->BackToChosChar();  K_GUARD_END(u"KOrvanCreateCharDlg::OnPrev") }

void KOrvanCreateCharDlg::OnZoom() {
    K_GUARD_BEGIN
    CLoginManager* login = CLoginManager::Instance();
    // Refused until a gender has been picked after a race change.
    if (!login->m_bFirstChoose) login->ToggleZoom();
    K_GUARD_END(u"KOrvanCreateCharDlg::OnZoom")
}

void KOrvanCreateCharDlg::OnAutoRotate() { K_GUARD_BEGIN SwitchAutoRotateButtonState(0);  K_GUARD_END(u"KOrvanCreateCharDlg::OnAutoRotate") }

// With forceOff the rotation is switched off unconditionally; otherwise it toggles, but not before
// a gender has been picked. Switching off also makes the zoom button usable, which is how
// ChooseGenderArrow brings back the two buttons that DisableRotateAndZoom had disabled.
void KOrvanCreateCharDlg::SwitchAutoRotateButtonState(int32_t forceOff) {
    K_GUARD_BEGIN
    if (forceOff) {
        m_bAutoRotate = 0;
    } else {
        if (CLoginManager::Instance()->m_bFirstChoose) return;
        m_bAutoRotate = m_bAutoRotate ? 0 : 1;
    }
    if (m_bAutoRotate) {
        CreateButton(m_pAutoRotateButton, 1);
    } else {
        CreateButton(m_pAutoRotateButton, 0);
        CreateButton(m_pZoomButton, 0);
    }
    K_GUARD_END(u"KOrvanCreateCharDlg::SwitchAutoRotateButtonState")
}

void KOrvanCreateCharDlg::DisableRotateAndZoom() {
    K_GUARD_BEGIN
    CLoginManager* login = CLoginManager::Instance();
    // Toggled only when zoomed in, so the view always ends up zoomed out. This comes before the
    // zoom button is disabled, because SetZoomPicState changes no picture while that button is in
    // state 2.
    if (login->m_bZoomIn) login->ToggleZoom();
    m_bAutoRotate = 0;
    CreateButton(m_pAutoRotateButton, 2);
    CreateButton(m_pZoomButton, 2);
    K_GUARD_END(u"KOrvanCreateCharDlg::DisableRotateAndZoom")
}

// Returns 1 when it changed nothing and 0 once the pictures are set. The four button pictures
// share a base name plus a suffix: zoomed in, they are NCHOICE.ROL008, NCHOICE.ROL008P,
// NCHOICE.ROL008D and NCHOICE.ROL008L.
int KOrvanCreateCharDlg::SetZoomPicState(int32_t zoomed) {
    K_GUARD_BEGIN
    if (!m_pZoomButton || m_pZoomButton->m_nButtonState == 2) return 1;
    const char16_t* base = zoomed ? u"NCHOICE.ROL008" : u"NCHOICE.ROL011";
    static constexpr const char16_t* kSuffix[4] = {u"", u"P", u"D", u"L"};
    for (int32_t i = 0; i < 4; ++i) {
        KBasicString name(base);
        name += kSuffix[i];
        m_pZoomButton->SetPic(i, name);
    }
    return 0;
    K_GUARD_END(u"KOrvanCreateCharDlg::SetZoomPicState")
}

// This overload ignores the name: the button is disabled when asked for, or while no gender has
// been picked, and enabled otherwise.
void KOrvanCreateCharDlg::RefreshEnableButton(int32_t disable) {
    K_GUARD_BEGIN
    CreateButton(m_pCreateButton, disable || CLoginManager::Instance()->m_bFirstChoose ? 2 : 0);
    K_GUARD_END(u"KOrvanCreateCharDlg::RefreshEnableButton")
}

// The overload without an argument also looks at the name: it must be present and reach the edit's
// minimum length, and a gender must have been picked.
void KOrvanCreateCharDlg::RefreshEnableButton() {
    K_GUARD_BEGIN
    const bool named = m_pSettingDlg && !m_pSettingDlg->GetCharName().IsEmpty();
    const bool longEnough = m_pSettingDlg && m_pSettingDlg->m_pNameEdit && m_pSettingDlg->m_pNameEdit->CheckMinLength();
    CreateButton(m_pCreateButton, named && longEnough && !CLoginManager::Instance()->m_bFirstChoose ? 0 : 2);
    K_GUARD_END(u"KOrvanCreateCharDlg::RefreshEnableButton")
}

// The state goes to the appearance buttons only, and the race and gender arrows are left as they
// are. The labels are reset whatever the state, with the gender label back to its text for no
// choice yet.
void KOrvanCreateCharDlg::SetAllSettingDlgButtonState(int32_t state) {
    K_GUARD_BEGIN
    if (!m_pSettingDlg) return;
    CreateLabel(m_pSettingDlg->m_pGenderLabel, CreateShort(CreateText(2552)));
    CreateLabel(m_pSettingDlg->m_pFaceLabel, KBasicString());
    CreateLabel(m_pSettingDlg->m_pHairLabel, KBasicString());
    m_pSettingDlg->SetAppearanceButtons(state);
    K_GUARD_END(u"KOrvanCreateCharDlg::SetAllSettingDlgButtonState")
}

void KOrvanCreateCharDlg::OnCreate() {
    K_GUARD_BEGIN
    if (!m_pSettingDlg) {
        CreateLog(LOG_ERROR, u"KOrvanCreateCharDlg::OnCreate without the setting panel\n");
        return;
    }
    CLoginManager* login = CLoginManager::Instance();
    // Repeated here because OnKey and the pending request from the name edit reach this method
    // without going through the button and its disabled state.
    if (login->m_bFirstChoose) return;
    const KBasicString name = m_pSettingDlg->GetCharName();
    if (name.IsEmpty()) return;
    // This word check applies in every region, whereas CheckCreateName tests words only in region
    // 4.
    if (CIgnoreWordManager::Exists() && (CIgnoreWordManager::Instance()->CheckChatIgnoreWord(name) ||
                                         CIgnoreWordManager::Instance()->CheckCreateIgnoreWord(name))) {
        CreateShowMessage(CreateText(11031));
        if (m_pSettingDlg->m_pNameEdit) m_pSettingDlg->m_pNameEdit->SetWindowText(KBasicString(), 0);
        return;
    }
    if (!m_pSettingDlg->CheckCreateName(name)) return;
    LoginClient* client = CLoginManager::Client();
    uint8_t digits[kKeyPadReplyBytes] = {};
    // Without a login client the request counts as a connection error, so both cases share the
    // failure path below.
    const int result = client ? client->GetKeyPadNum(digits, 3000) : int(eLoginClientRes_ConnectError);
    if (result != eLoginClientRes_OK) {
        // The key-pad reply has no header of its own: its 12 bytes stand in
        // the header's place, and they are what the error handler is given.
        SLoginReplyHeader received;
        CMessageReader bytes(digits, sizeof(digits));
        received.Read(bytes);
        login->HandleLoginClientRetError(result, received);
        return;
    }
    // Stores the look before the prompt opens, since the callback passes on only the name and
    // password.
    m_pSettingDlg->UpdateManagerAppearance();
    KWindowManager* windows = CreateWindows();
    if (!windows) return;
    // The key pad receives its digits before the password prompt is opened. A layout without a key
    // pad simply skips this.
    if (auto* keyPad = windows->FindDialog<KKeyPadBase>(eDialog_KeyPad)) keyPad->SetRandomNumberSequence(digits);
    auto* prompt = windows->FindDialog<KOrvanPopupInputDlg>(KOrvanPopupInputDlg::kKind);
    if (!prompt) {
        CreateLog(LOG_ERROR, u"KOrvanCreateCharDlg::OnCreate the layout has no input dialog\n");
        return;
    }
    prompt->SetUIAppearantType(2);
    // The prompt gets this dialog as a plain pointer and hands it back to OnCreateCallback as
    // owner. Owner and callback are set before LockDialog brings the prompt up.
    prompt->m_pCallbackOwner = this;
    prompt->m_pfnCallback = &KOrvanCreateCharDlg::OnCreateCallback;
    prompt->SetPromptString(CreateText(1241));
    prompt->SetSubPromptString(CreateText(1242), 0);
    prompt->SetSubPromptString(CreateText(1243), 1);
    prompt->SetDefaultString(KBasicString());
    prompt->SetMaxChar(16, 0);
    prompt->SetPasswordMode(1, 1);
    prompt->SetDoubleInputNoSpace();
    windows->LockDialog(KOrvanPopupInputDlg::kKind, 0, 1, 0);
    K_GUARD_END(u"KOrvanCreateCharDlg::OnCreate")
}

// Receives the prompt's answer. The size is compared with the whole structure before the data is
// read as one, and any result other than 1 ends here without creating anything.
void KOrvanCreateCharDlg::OnCreateCallback(void* owner, const void* data, int32_t size) {
    K_GUARD_BEGIN
    auto* dialog = static_cast<KOrvanCreateCharDlg*>(owner);
    if (!dialog || !dialog->m_pSettingDlg || !data || size < int32_t(sizeof(SPopupCallbackData))) return;
    const auto* answer = static_cast<const SPopupCallbackData*>(data);
    if (answer->nResult != 1) return;
    KBasicString password;
    // Copies up to the terminator, but at most kTextUnits - 1 characters, so text without a
    // terminator cannot lead past the buffer.
    for (int32_t i = 0; i < SPopupCallbackData::kTextUnits - 1 && answer->szText[i]; ++i) password += answer->szText[i];
    const KBasicString name = dialog->m_pSettingDlg->GetCharName();
    if (!password.IsEmpty() && !name.IsEmpty()) CLoginManager::Instance()->CreateNewChar(name, password);
    // Reached whether or not the request was sent, so this function's own copy of the password is
    // wiped in both cases.
    WipeLoginText(password);
    K_GUARD_END(u"KOrvanCreateCharDlg::OnCreateCallback")
}
