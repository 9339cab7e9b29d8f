#pragma once
// KOrvanCommonMenuDlg: the common menu of an NPC function (dialog kind
// 0x0407), the second-level menu the NPC functions without a window of their
// own open (the soldiers' pay, the guide, guild storage and its rent floors,
// mount equipment, the PK-ground warps, pet trade and training, item merge).
// A description of the function and a column of text buttons, one per
// sub-function; what they list and do is a menu content (MenuContent) chosen
// by the NPC function id (npc/MenuContents.cpp holds the ten).
//
// Children by layout position: 0 the close strip, 1 kept, 2 the
// description, 3 the scroll bar. The buttons are made in code (x 30, 24
// pixels high) and only grow. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KNPCDescribe;
class KPawnBase;
class KRichEditorBase;
class KScrollBarBase;
class KTextButton;

class MenuContent {
public:
    static constexpr int32_t kFirstFunction = 1;
    static constexpr int32_t kNoFunction = 112;

    virtual ~MenuContent();
    virtual int32_t GetButtonNum() { return int32_t(m_vecEntryText.size()); }
    // The entries from the talking NPC's describe data: loaded again when
    // the NPC is another than the one they came from.
    virtual void InitMenuContentData();
    virtual int OnCommand(int32_t index) {
        (void)index;
        return 0;
    }
    virtual void AddCommonMenu(std::vector<KTextButton*> buttons, SStaticText* format) {
        (void)buttons;
        (void)format;
    }
    virtual void AfterInitMenuContentData() {}
    virtual void ClearMessage();
    // Escape: back to the parent function's menu, or the function ends.
    virtual void OnCancel();

    // The talking NPC (fatal without the NPC menu window).
    static KPawnBase* GetTalkNPC();
    static KNPCDescribe* DescribeOf(KPawnBase* npc);
    // The entry's function id, or -1 past the list.
    int32_t EntryFunction(int32_t index) const;

    std::vector<KBasicString> m_vecEntryText;
    std::vector<int32_t> m_vecEntryFunc;
    int32_t m_nOwnerFunc = -1;
    uint64_t m_qwLoadedNpc = 0;

protected:
    // Loads the entries now (the contents that follow every NPC).
    void LoadEntries(int32_t ownerFunction);
    // The common button fill: caption, command word, index, enabled, shown.
    void FillButton(KTextButton* button, int32_t index, SStaticText* format);
};

class KOrvanCommonMenuDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanCommonMenuDlg)
public:
    static const uint16_t kKind;  // eDialog_CommonMenuDlg, defined in its source
    static constexpr int32_t kRowStep = 24;
    static constexpr int32_t kButtonX = 30;
    static constexpr int32_t kUnscrolledRows = 10;

    ~KOrvanCommonMenuDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The back picture goes into the cache at full size and full opacity,
    // whatever the interface's alpha.
    uint8_t CacheBackPicAlpha() override { return 255; }
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;

    void InitMenuContentData();
    void SetNPCFunc(int32_t function);
    int32_t GetNPCFunc() const { return m_nNPCFunc; }
    void AddCommonMenu();
    void SetNPCDescription(KPawnBase* npc);
    void ClearMessage();
    void UpdateShowUI();
    void SetButtonNum(int32_t count);
    void RefreshButtonLayout(int32_t first);
    // The NPC whose function the menu serves (its object id; 0 none).
    uint64_t GetNPCID() const { return m_qwNPCID; }
    MenuContent* GetCurrentContent() const { return m_pCurrent; }
    MenuContent* GetContent(int32_t function) const;

    static KOrvanCommonMenuDlg* Find();

    std::map<int32_t, std::unique_ptr<MenuContent>> m_mapContent;
    MenuContent* m_pCurrent = nullptr;
    std::vector<KTextButton*> m_vecButton;  // children
    KScrollBarBase* m_pScrollBar = nullptr;
    KWindowBase* m_pCloseStrip = nullptr;
    KWindowBase* m_pChild1 = nullptr;
    KRichEditorBase* m_pDescription = nullptr;
    int32_t m_nNPCFunc = MenuContent::kNoFunction;
    KBasicString m_strTitle;
    int32_t m_nShownButtons = 0;
    uint64_t m_qwNPCID = 0;
};
