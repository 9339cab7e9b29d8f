#pragma once
// KOrvanCommonOptionDlg: the common option window (dialog kind 0x0106): a
// choice in front of the player (a revival after death, a common instance
// to enter, the new character's tutorial choice, a pet revival) with a main
// message, a countdown text, tip texts and up to four option buttons.
//
// What the window shows and what its buttons do comes from an option
// content (OptionContent), chosen by a kind number. The window owns the ten
// contents, made once in InitWindow (npc/OptionContents.cpp holds them).
//
// Children by layout position: 0 main message, 1 countdown text, 2-5 the
// option buttons (0 at the top), 6 the separator, 7 the hidden time bar.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KRichEditorBase;
class KTextButton;
class KTimeBar;
class KOrvanCommonOptionDlg;

// One option: its id (the parameter word its button reports) and label.
struct SOptionRecord {
    uint32_t dwOptionID = 0;
    SStaticText stLabel;
};

class OptionContent {
public:
    static constexpr uint32_t kNoKind = 0xFFFF;
    static constexpr int32_t kBaseHeight = 154;

    virtual ~OptionContent();
    virtual uint32_t GetOptionKind() { return kNoKind; }
    virtual int32_t GetOptionCount() { return int32_t(m_vecOption.size()); }
    // The fixed data, once; the base checks that the window exists.
    virtual void InitOptionContentData();
    virtual void OnShowWindow(int32_t shown) { (void)shown; }
    virtual int OnCommand(uint32_t command, intptr_t param) {
        (void)command;
        (void)param;
        return 0;
    }
    // One button per option (the first four); the number shown.
    virtual int32_t AddCommonMessage(std::vector<KTextButton*>& buttons, SStaticText* format);
    virtual void ClearDynamicContent() {}
    virtual void ClearOptionContent();
    // Escape: the base hides the window.
    virtual void OnCancel();
    virtual int32_t GetWindowHeight() { return kBaseHeight; }
    virtual void SetTimerTextInfo(uint32_t stringId) { (void)stringId; }

    // Deletes the option records (the openers' options).
    void ClearOptions() { m_vecOption.clear(); }

    std::vector<std::unique_ptr<SOptionRecord>> m_vecOption;
    std::vector<std::unique_ptr<SStaticText>> m_vecTipText;
    std::vector<KBasicString> m_vecTimerLine;
    std::vector<uint32_t> m_vecLineColor;  // 0xFFFFFFFF: the default colour
    float m_fTimer = 0.0f;
    int32_t m_nAreaX = -1;
    int32_t m_nAreaY = -1;
    int32_t m_nTimerLineIndex = 0;
    int32_t m_nAreaHeight = 0;
    int32_t m_bCompact = 0;

protected:
    // Helpers of the contents.
    static KBasicString Text(uint32_t stringId);
    static void HideWindow();
    void AddTimerLine(uint32_t stringId);
    void AddFixedOption(uint32_t id, uint32_t stringId);
    void AddTip(uint32_t stringId, int32_t x, int32_t y, const KColor& colour);
};

class KOrvanCommonOptionDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCommonOptionDlg)
public:
    static const uint16_t kKind;  // eDialog_CommonOptionDlg, defined in its source
    // The kinds of the ten contents.
    enum : int32_t {
        eOption_Revive = 0,
        eOption_Instance = 16,
        eOption_BattleRevive = 32,
        eOption_AngelOnlyRevive = 33,
        eOption_NewChar = 48,
        eOption_LessonEnd = 64,
        eOption_PKRevive = 80,
        eOption_ActivityPKRevive = 96,
        eOption_GuildContestRevive = 112,
        eOption_PetRevive = 128,
    };
    static constexpr int32_t kOptionCommonInstance = eOption_Instance;
    // The angel-only revive's own countdown line, shown where the map names
    // none of its own.
    static constexpr uint32_t kAngelOnlyReviveLine = 12014;
    static constexpr int32_t kButtons = 4;
    static constexpr int32_t kButtonStep = 24;
    static constexpr int32_t kBottomMargin = 14;
    static constexpr uint32_t kIgnoredOption = 0xFFFF;

    ~KOrvanCommonOptionDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The back picture goes into the cache at full size and full opacity,
    // whatever the interface's alpha.
    uint8_t CacheBackPicAlpha() override { return 255; }
    // Draws the current content's shown tip texts (size 14) relative to the
    // window's corner at `at`.
    void RenderTipText(const KPoint& at);
    // The current content's shown tip texts, which the window draws itself.
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;

    void InitOptionContentData();
    // Chooses the content of a kind (hiding a shown window first); an
    // unregistered kind is logged and keeps the current content.
    void SetOptionFunc(int32_t kind);
    void AddData(uint32_t optionId, const KBasicString& text);
    void AddMainMessage(const KBasicString& text, const KColor* colour = nullptr, int32_t flag = 0);
    void SetTimer(float seconds);
    void ClearOptionButton();
    void ClearOptionContent();
    void AddCommonMessage();
    void UpdateShowUI();
    void FitToMainMessage();
    uint32_t GetCurrentOptionKind() const;
    // The former name of GetCurrentOptionKind (-1 before any content).
    int32_t GetOptionFunc() const { return m_pCurrent ? int32_t(GetCurrentOptionKind()) : -1; }
    OptionContent* GetCurrentContent() const { return m_pCurrent; }
    OptionContent* GetContent(int32_t kind) const;

    // The shown value of the countdown line (formatted with the remaining
    // seconds), for the window's readers.
    int32_t RemainingSeconds() const;
    static int32_t CeilToInt(float value);
    // A colour value as the contents and the openers give it: alpha in the
    // lowest byte, then red, green and blue (0x0000FFFF is opaque red);
    // 0xFFFFFFFF (-1) is the default colour, opaque white.
    static KColor ColourOfValue(uint32_t value);

    static KOrvanCommonOptionDlg* Find();

    int32_t m_bTimerRunning = 0;
    KTimeBar* m_pTimeBar = nullptr;
    KRichEditorBase* m_pMainMessage = nullptr;
    KRichEditorBase* m_pTimerText = nullptr;
    KWindowBase* m_pSeparator = nullptr;
    std::vector<KTextButton*> m_vecButton;
    std::map<int32_t, std::unique_ptr<OptionContent>> m_mapContent;
    OptionContent* m_pCurrent = nullptr;
};
