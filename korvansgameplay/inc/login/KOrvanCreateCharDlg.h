#pragma once
// Character creation in the login layout.
//
// KOrvanCreateCharDlg (kind 11): the setting panel (child 0), back (1),
// Create (2), zoom (3), auto-rotate (4), the race help window (5) and the
// highlights behind back and Create (6, 7); laid out by screen size. It
// turns the preview model while auto-rotate is on, fades the race help
// around a race change, enables Create only for a name that can be sent,
// and on Create checks the name, fetches the key pad's digit order and asks
// for the second password that the creation request carries (the typed
// text goes to CLoginManager::CreateNewChar and is wiped after the call).
//
// KCharSettingDlg (child 0, no kind): race, gender, face, hair style, hair
// colour, random look, name edit and name check; every choice shows at once
// on the preview models and in the login manager's creation record. The
// face and hair tables are built from the look records and the item table;
// a missing record or item leaves that entry empty (logged once).
//
// KRaceHelpWindow: the race help text over a background picture.
// KLoginRichEditor: a rich-text window that lets the mouse through.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "base/OrvansDialogKinds_Login.h"
#include "login/LoginMessages.h"
#include "ui/KDialogBase.h"
#include "ui/KRichEditor.h"

class KButtonBase;
class KEdit;
class KOrvanTextImageViewer;

// One face or hair style of a character type.
struct SCharAppearanceEntry {
    uint32_t dwItemID = 0;
    KBasicString strName;
};

class KCharSettingDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KCharSettingDlg)
public:
    static constexpr int32_t kTypes = 10;
    static constexpr int32_t kFaces = 8;
    static constexpr int32_t kHairStyles = 5;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnDirtyNotify() override;

    // Fills the face and hair tables from the look records and items.
    void BuildAppearanceTables();
    void ResetSetting();
    void OnChooseRaceL();
    void OnChooseRaceR();
    void StartChooseRace();
    static int OnChooseRaceCallBack(uintptr_t owner);
    void ChooseRace();
    void OnChooseGenderL();
    void OnChooseGenderR();
    void ChooseGenderArrow(int32_t gender);
    void OnChooseGender(int32_t toggle);
    void OnChooseFaceL();
    void OnChooseFaceR();
    void OnChooseHairStyleL();
    void OnChooseHairStyleR();
    void OnRandom();
    void OnBtnChangeHairColor();
    static void OnPreviewHairColorCallBack(void* owner, uint32_t colour);
    static void OnDecideHairColorCallBack(void* owner, uint32_t colour);
    static void OnCancelHairColorCallBack(void* owner);
    void SetNewRoleHairColor(uint32_t colour);
    uint32_t GetNewRoleHairColor();
    void UpdateManagerAppearance();
    void OnCheckCharName();
    void OnCheckCharNameState(int32_t locked);
    void SetEditObtainFocus();
    KBasicString GetCharName();
    int32_t GetRaceGenderKey() const { return m_nRace + 10 * m_nGender; }
    static int32_t GetFaceCount(int32_t race) { return race == 4 ? 5 : 8; }
    // The character type of the current choice.
    int32_t GetCharType() const { return m_nRace * 2 + (m_nGender == 0 ? 1 : 0); }
    const SCharAppearanceEntry& CurrentFace() const;
    const SCharAppearanceEntry& CurrentHair() const;
    // The name rules (region 4); 1 accepted, 0 refused (message shown).
    int CheckCreateName(const KBasicString& name);
    void RefreshGenderLabel();
    void SetAppearanceButtons(int32_t state);

    KDialogBase* m_pPaletteDlg = nullptr;
    KEdit* m_pNameEdit = nullptr;
    int32_t m_nRace = 0;
    KButtonBase* m_pRaceLButton = nullptr;
    KButtonBase* m_pRaceRButton = nullptr;
    KBasicString m_astrRaceName[5];
    KWindowBase* m_pRaceLabel = nullptr;
    int32_t m_nGender = 1;
    KButtonBase* m_pGenderLButton = nullptr;
    KButtonBase* m_pGenderRButton = nullptr;
    KWindowBase* m_pGenderLabel = nullptr;
    int32_t m_anFace[2] = {};
    KButtonBase* m_pFaceLButton = nullptr;
    KButtonBase* m_pFaceRButton = nullptr;
    SCharAppearanceEntry m_aFace[kTypes * kFaces];
    KWindowBase* m_pFaceLabel = nullptr;
    SCharAppearanceEntry m_aHair[kTypes * kHairStyles];
    int32_t m_anHairStyle[2] = {};
    KButtonBase* m_pHairLButton = nullptr;
    KButtonBase* m_pHairRButton = nullptr;
    KWindowBase* m_pHairLabel = nullptr;
    KButtonBase* m_pHairColorButton = nullptr;
    KButtonBase* m_pRandomButton = nullptr;
    KButtonBase* m_pCheckNameButton = nullptr;
    int32_t m_bZoomAgain = 0;

private:
    void ApplyFace();
    void ApplyHair();
    void AfterLookChange();
};

class KRaceHelpWindow : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KRaceHelpWindow)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;

    KOrvanTextImageViewer* m_pHelpViewer = nullptr;
    KBasicString m_astrRaceHelp[5];
    KWindowBase* m_pBackground = nullptr;
};

class KLoginRichEditor : public KRichEditor {
    DECLARE_KRUNTIME_CLASS(KLoginRichEditor)
public:
    void class_PropertiesSetup() override;
    using KRichEditor::MouseCursorInWindow;
    int MouseCursorInWindow(int32_t, int32_t, int32_t, int32_t) override { return 0; }
};

class KOrvanCreateCharDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCreateCharDlg)
public:
    static constexpr uint16_t kKind = eDialog_CreateCharDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    int OnDirtyNotify() override;
    void OnEditNotify(int32_t code, KWindowBase* sender) override;
    using KDialogBase::MouseCursorInWindow;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;

    int InitPlayer();
    void UpdateRaceInfo(int32_t race);
    void SetRaceHelpFade(int32_t fadeIn);
    void OnPrev();
    void OnCreate();
    static void OnCreateCallback(void* owner, const void* data, int32_t size);
    void OnZoom();
    void OnAutoRotate();
    void SwitchAutoRotateButtonState(int32_t forceOff);
    void DisableRotateAndZoom();
    // 1 when the zoom button is disabled (nothing changed), else 0.
    int SetZoomPicState(int32_t zoomed);
    // With a non-zero argument (or in the first choice) Create is disabled.
    void RefreshEnableButton(int32_t disable);
    void RefreshEnableButton();
    void SetAllSettingDlgButtonState(int32_t state);
    // The auto-rotation step of one tick (the shared accumulator).
    static int32_t AutoRotateSteps(double elapsed);

    float m_fRaceHelpFadeTime = 0.0f;
    float m_fRaceHelpFadeDuration = 1.0f;
    int32_t m_bRaceHelpFadeIn = 1;
    KCharSettingDlg* m_pSettingDlg = nullptr;
    KButtonBase* m_pPrevButton = nullptr;
    KButtonBase* m_pCreateButton = nullptr;
    KButtonBase* m_pZoomButton = nullptr;
    KButtonBase* m_pAutoRotateButton = nullptr;
    int32_t m_bAutoRotate = 0;
    int32_t m_bCreatePending = 0;
    KWindowBase* m_pPrevHighlight = nullptr;
    KWindowBase* m_pCreateHighlight = nullptr;
    KRaceHelpWindow* m_pRaceHelp = nullptr;
    static inline double s_dAutoRotateAccum = 0.0;
};
