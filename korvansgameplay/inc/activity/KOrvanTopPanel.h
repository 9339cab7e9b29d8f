#pragma once
// KOrvanTopPanel: the strip across the top of the game screen (dialog kind
// 0x0203): the bulletin ticker with its links and, at the right end, the
// bulletin-history, activity, concourse, social-network and reset buttons.
//
// Children in layout order: 0 the bulletin-history button, 1 the activity
// button, 2 the concourse button, 3 the social-network button, 4 the reset
// button, 5 the bulletin ticker (a KOrvanBulletin, found through
// base/BulletinRecordLine.h). A shorter layout leaves the later roles
// unbound (a child of the wrong class too); without a ticker at its place
// the first bulletin line among the children is the ticker.
//
// The strip is laid out for a screen 1024 wide: OnAdjustLayout moves the
// buttons with the right edge and widens the ticker. Its static contents
// (the back picture across the screen width, 32 high, and the children)
// are drawn once into the dialog's cache; the shining activity button and
// the locked reset button mark it dirty when their pictures change.
//
// The tick's elapsed seconds drive the shine (0.7 s, single precision) and
// the 5 s lock of the reset request, so tests step them by hand.
//
// Main thread only.
#include <cstddef>
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class IBulletinRecordLine;
class KButtonBase;
class KMenuItemData;
class KOrvanBulletin;
struct SHyperLinkData;

class KOrvanTopPanel : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTopPanel)
public:
    static const uint16_t kKind;  // eDialog_TopPanel, defined in its source
    // The width the layout is drawn for, the strip's height.
    static constexpr int32_t kLayoutWidth = 1024;
    static constexpr int32_t kStripHeight = 32;
    // The shine's half period: the single-precision 0.7 as a double.
    static constexpr double kShineSeconds = double(0.7f);
    static constexpr double kResetLockSeconds = 5.0;
    // The sub-commands the buttons send (the reset button runs OnReset).
    enum ESubCommand : uint16_t {
        eSub_BulletinHistory = 0,
        eSub_Activity = 2,
        eSub_Concourse = 3,
        eSub_SocialNetwork = 4,
        eSub_Reset = 5,
        eSub_HyperLinkName = 11,
        eSub_HyperLinkItemBulletin = 27,
    };
    // The pop-up menu kind of a ticker name.
    static constexpr int32_t kNameMenuKind = 6;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    // Clicks on the strip itself are not taken (and not offered to the
    // children: the window manager hands a click to the window under it).
    int OnRButtonDown(const KPoint&, const KPoint&) override { return 0; }
    int OnRButtonUp(const KPoint&, const KPoint&) override { return 0; }
    int OnLButtonClick(const KPoint&, const KPoint&) override { return 0; }
    int OnRButtonClick(const KPoint&, const KPoint&) override { return 0; }
    int OnLButtonDBClick(const KPoint&, const KPoint&) override { return 0; }
    int OnMouseWheel(int32_t) override { return 0; }
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // The panel of the layout shown, or null.
    static KOrvanTopPanel* Find();
    // Shows the bulletin history window, or hides it (and the tip) when shown.
    static void ToggleBulletinHistory();

    // The count of the bulletin shown: the record's u32 at 4, kept as its
    // number and as the count text " (n)".
    void SetCurrBulletinNum(uint32_t value);
    uint32_t GetCurrBulletinNum() const { return m_dwCurrBulletinNum; }
    const KBasicString& GetBulletinCountText() const { return m_strBulletinCount; }
    // Hands a received bulletin record to the ticker: 0, or -1 when the
    // panel has no ticker (logged) or the ticker refuses the record.
    int SetCurrBulletinData(const uint8_t* record, size_t size, int32_t repack);
    // The ticker, or null.
    IBulletinRecordLine* GetBulletinLine();
    // The game master's bulletin times: "!SetBulletinTime" gives the ticker
    // its scroll time; the server's answer (GM reply 3043) has it recompute
    // its speed and take the show time. Nothing without a ticker.
    void SetBulletinScrollTime(double seconds);
    void SetBulletinShowTime(double seconds);

    // Starts (1) or stops (0) the activity button's shine; nothing while
    // ENABLESHRINKACTIVITYBTN is off.
    void KOrvanTopPanelSetActivityBtnIsShining(int32_t on);
    int32_t IsActivityBtnShining() const { return m_bActivityBtnShining; }
    // A non-zero state disables the concourse button, 0 enables it; nothing
    // while ENABLELEAVECONCOURSE is on.
    void SetConcourseBtnState(int32_t state);
    // 1: the linked pictures (and the publishing window's flag 1); 0: the
    // unlinked ones (flag 0); other states change no picture.
    void SetFacebookBtnState(int32_t state);
    // Hides the reset button above level 25 or job level 25, else shows it.
    void SetResetBtnHide();
    // What the player's level and job-level changes call: SetResetBtnHide
    // on the panel of the layout while ENABLERESETATTRANDSKILLBTN is on.
    static void RefreshResetButton();

    // ---- the paid reset ----
    // The cost at the main player's level: 600 doubling every five levels
    // up to 25 (9600), 0 above; 0 without a main player.
    int32_t GetResetCostMoney();
    static int32_t ResetCostAtLevel(int32_t level);
    bool IsEnoughMoney();
    void OnReset();
    static void ConfirmResetMessage(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    void AgreeReset();

    // Copies an item link into the focused chat input: 1 when it went into a
    // plain edit, else 0.
    int32_t InsertHyperLink(const SHyperLinkData* link);

    // ---- what the tests and the window dump read ----
    int32_t GetLayoutOffset() const { return m_nLayoutOffset; }
    int32_t GetButtonCount() const { return m_nButtonCount; }
    int32_t GetShinePhase() const { return m_nShinePhase; }
    double GetShineTimer() const { return m_dShineTimer; }
    int32_t IsResetWaiting() const { return m_bResetWait; }
    double GetResetTimer() const { return m_dResetTimer; }
    KOrvanBulletin* GetTicker() const { return m_pTicker; }
    KButtonBase* GetHistoryButton() const { return m_pHistoryBtn; }
    KButtonBase* GetActivityButton() const { return m_pActivityBtn; }
    KButtonBase* GetConcourseButton() const { return m_pConcourseBtn; }
    KButtonBase* GetSocialNetworkButton() const { return m_pFacebookBtn; }
    KButtonBase* GetResetButton() const { return m_pResetBtn; }
    KMenuItemData* GetMenuData() const { return m_pMenuData; }
    const KOrvanTipReferenceData& GetItemTip() const { return m_ItemTip; }

    // Picture names.
    static constexpr const char16_t* kActivityPicture = u"EVENTS.EVENTS002";
    static constexpr const char16_t* kActivityShinePicture = u"EVENTS.EVENTS002S";
    static constexpr const char16_t* kResetPicture = u"EVENTS.EVENTS507";
    static constexpr const char16_t* kResetLockedPicture = u"EVENTS.EVENTS507D";

private:
    void SetActivityPicture(const char16_t* name);
    void LayoutChildren();
    void OnActivityClick();
    void OnConcourseClick();
    void OnSocialNetworkClick();
    void OnNameLink(uint32_t event, const SHyperLinkData* link);
    void OnItemLink(const SHyperLinkData* link);

    KOrvanBulletin* m_pTicker = nullptr;
    KButtonBase* m_pHistoryBtn = nullptr;
    KButtonBase* m_pActivityBtn = nullptr;
    KButtonBase* m_pConcourseBtn = nullptr;
    KButtonBase* m_pResetBtn = nullptr;
    int32_t m_nLayoutOffset = 0;
    int32_t m_nButtonCount = 0;
    KBasicString m_strBulletinCount;
    KOrvanTipReferenceData m_ItemTip;
    KMenuItemData* m_pMenuData = nullptr;
    KOrvanTipReferenceData m_ButtonTip;
    KButtonBase* m_pFacebookBtn = nullptr;
    int32_t m_bActivityBtnShining = 0;
    int32_t m_nShinePhase = 0;
    int32_t m_bResetWait = 0;
    double m_dShineTimer = 0.0;
    double m_dResetTimer = 0.0;
    uint32_t m_dwCurrBulletinNum = 0;
};
