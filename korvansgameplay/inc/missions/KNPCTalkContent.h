#pragma once
// KNPCTalkContent: the scrolling area of the NPC talk window. On the talk
// page it lists the offered and completable missions and the chat options
// as clickable lines (KResponseButton); on the mission page a title, the
// objective, the description, the requirement view and the reward view,
// one below the other.
//
// KResponseButton: a text button that carries the talk item it was made
// from; a click tells the talk window which item was chosen.
#include <cstdint>
#include <vector>

#include "base/NpcTalkResponse.h"
#include "core/KBasicString.h"
#include "ui/KTextButton.h"
#include "ui/KWindowBase.h"

class KMissionRequire;
class KMissionReward;
class KOrvanNPCTalkDlg;
class KPictureBase;
class KRichEditorBase;
class KScrollBarBase;

class KResponseButton : public KTextButton {
    DECLARE_KRUNTIME_CLASS(KResponseButton)
public:
    // The low-level mark's text.
    static constexpr uint32_t kLowLevelText = 7103;

    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;

    void SetResponseInfo(const SNpcTalkItem& info) { m_ResponseInfo = info; }
    const SNpcTalkItem& GetResponseInfo() const { return m_ResponseInfo; }

    SNpcTalkItem m_ResponseInfo;
    int32_t m_bLowLevel = 0;
    // 1 to 254: a click shows that event tip (type 4) instead of talking.
    int32_t m_nEventTip = 0;
    // Reflected (a layout's buttons): the item type and the low 16 bits of
    // the two parameters.
    int32_t m_nReflectedType = 0;
    int32_t m_nReflectedParam1 = 0;
    int32_t m_nReflectedParam2 = 0;
};

class KNPCTalkContent : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KNPCTalkContent)
public:
    static constexpr int32_t kLineHeight = 16;
    static constexpr int32_t kLineStep = 26;
    static constexpr int32_t kGroupHeader = 30;
    static constexpr int32_t kScrollStep = 16;
    // The mission-line states.
    static constexpr int32_t kOffered = 0;
    static constexpr int32_t kInProgress = 1;
    static constexpr int32_t kCompletable = 2;

    ~KNPCTalkContent() noexcept(false) override;
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;

    // A mission line (state 0 offered, 2 completable; other states add
    // nothing; a mission without attribute record is not listed).
    void AddListedMission(int32_t index, const KBasicString& name, int32_t state, const SNpcTalkItem& info);
    void AddChat(int32_t index, const KBasicString& text, const SNpcTalkItem& info, int32_t eventTip);
    void SetObjective(const KBasicString& text);
    void SetDescript(const KBasicString& text);
    void SetName(const KBasicString& name, const KBasicString& picture);
    void ClearName();
    void ClearContent();
    int32_t CalcTotalHeight();
    void SetSize(int32_t width, int32_t height);
    void AddCompletedQuestID(uint32_t questId);
    void DelCompletedQuestID(uint32_t questId);
    int32_t FindCompletedQuestID(uint32_t questId) const;
    int32_t GetSelectedItemIndex() const;
    void SetSelectedItemIndex(int32_t index);
    // The icon of a mission line by its state.
    void RefreshMissionBtnPic(KResponseButton& button, int32_t state, int32_t monsterCollect);
    static void DivideMonsterMission(const std::vector<KResponseButton*>& lines, std::vector<KResponseButton*>& normal,
                                     std::vector<KResponseButton*>& monster);
    // Places a group of lines under its header from y on (y grows).
    void RenderWindow_ResponseButton(const std::vector<KResponseButton*>& lines, uint32_t headerId, int32_t x,
                                     int32_t& y, const KPoint& cursor);

    KMissionRequire* GetRequire() const { return m_pRequire; }
    KMissionReward* GetReward() const { return m_pReward; }
    int32_t GetScrollPosition() const;
    void SetScrollPosition(int32_t position);

    // ---- state ----
    KBasicString m_strName;
    KBasicString m_strNamePicture;
    KBasicString m_strObjective;
    KBasicString m_strDescript;
    std::vector<KResponseButton*> m_vecOffered;
    std::vector<KResponseButton*> m_vecCompletable;
    std::vector<KResponseButton*> m_vecChat;
    KRichEditorBase* m_pTitle = nullptr;
    KRichEditorBase* m_pObjective = nullptr;
    KRichEditorBase* m_pDescript = nullptr;
    KMissionRequire* m_pRequire = nullptr;
    KMissionReward* m_pReward = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nScrollOffset = 0;
    int32_t m_nScrollRange = 0;
    std::vector<uint32_t> m_vecCompletedQuest;
    int32_t m_nTotalHeight = 0;
    KWindowBase* m_pTitleBack = nullptr;
    // The section headers drawn at the last RenderWindow (text id and y),
    // for the window's read-back.
    struct SHeader {
        uint32_t id;
        int32_t y;
    };
    std::vector<SHeader> m_vecDrawnHeader;

private:
    KOrvanNPCTalkDlg* TalkDialog() const;
    KResponseButton* MakeLine(int32_t index, const KBasicString& text, const SNpcTalkItem& info);
    void SetEditorText(KRichEditorBase* editor, KBasicString& store, const KBasicString& text, const KColor& colour);
    void DrawHeader(uint32_t id, int32_t x, int32_t y, const KPoint& origin);
};
