#pragma once
// KMiscellaneousPage: the miscellaneous page of the character window (the
// layout places it; no caller addresses it by page id): three skills as
// lines (KMiscSubLine: icon and name) and the selected line's details
// (KMiscDetailText). Skill 0 is the battle record (exploit rank, battle
// score, bonus points), 1 the stall skill, whose icon follows the player's
// stall look (29076: picture 3; a look of the stall items of item-function
// kind 9, 10 or 11: picture 4, 5 or 6), 2 a further learnable skill. Skills
// 1 and 2 are learned by game-function flag group 5, bits 0 and 1; an
// unlearned line is grey, without icon and details.
//
// Layout children: line 0, help button 0, line 1, help button 1, line 2,
// help button 2, line 3, the list scroll bar, the detail text, the hover
// and the selection pictures. A line's first child is its icon; the detail
// text's are its text view and scroll bar.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KItemPicture;
class KRichEditorBase;
class KScrollBarBase;

class KMiscSubLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KMiscSubLine)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int AskDragData(int32_t element, SDragData* data) override;
    void UpdateData(int32_t type, int32_t picture, const KBasicString& name);
    void ShowIcon(int32_t shown);
    void SetIconCanDrag(int32_t permitted, uint16_t kind, uint32_t value);
    // The name's colour while the line is disabled.
    static constexpr uint32_t kDisabledNameColour = 0x8C8282FF;

    int32_t m_nType = -1;
    int32_t m_nPicture = 0;
    KItemPicture* m_pIcon = nullptr;
    KBasicString m_strName;
    int32_t m_bSelected = 0;
    int32_t m_bCanDrag = 0;
    uint16_t m_wDragKind = 0;
    uint32_t m_dwDragValue = 0;
};

class KMiscDetailText : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KMiscDetailText)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;
    using KWindowBase::OnScrollBarNotify;
    void AddMessage(const KBasicString& text, uint32_t colour);
    void ClearMessage();

    KRichEditorBase* m_pText = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    std::vector<KBasicString> m_vecLines;  // as added
};

class KMiscellaneousPage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KMiscellaneousPage)
public:
    static constexpr int32_t kNoKind = 106;
    static constexpr uint16_t kPlainStall = 29076;
    struct SEntry {
        int32_t nType = 0;
        int32_t nPicture = 0;
        KBasicString strName;
    };

    // Picture sizes of the picture set: 1 the icon frame, 2 to 6 icons, 7 the
    // small skill mark.
    static constexpr int32_t kPictureSetSize = 8;
    static constexpr int32_t kHelpEntries[3] = {23003, 15001, 18001};

    void class_PropertiesSetup() override;
    void Init() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    using KPropertyPageBase::OnScrollBarNotify;
    int OnCommand(uint32_t command, intptr_t param) override;
    // The help window's entry of the help button under the mouse.
    void OnOpenHelpDlg();

    void InitStringData();
    void CreateSubData();
    virtual void UpdateSubLineData();
    void SetItemSelect(int32_t index);
    void UpdateSubDetailData();
    // The item-function kind (9, 10, 11) of a stall look, or 106.
    int32_t TransStallState2IBFunc(uint16_t stallLook);
    // The picture set's names by number (0 none).
    KBasicString m_astrPicture[8];

    KMiscSubLine* m_apLine[4] = {};
    std::vector<SEntry> m_vecEntries;
    KWindowBase* m_pScrollBar = nullptr;
    int32_t m_nFirstVisible = 0;
    KMiscDetailText* m_pDetail = nullptr;
    int32_t m_nSelected = -1;
    KWindowBase* m_pHoverPic = nullptr;
    KWindowBase* m_pSelectPic = nullptr;
    KButtonBase* m_apHelpBtn[3] = {};
};
