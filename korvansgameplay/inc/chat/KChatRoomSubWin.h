#pragma once
// KChatRoomSubWin: the member list of the chat-room window (its child 12):
// at most ten members kept in arrival order, shown in nine rows
// (KChatRoomMemberLine, children 0-8) under a scroll bar (child 9). A row
// click selects the member shown in it (for kicking); a right click on a
// row, or on a name link of the window's board, opens the player pop-up
// menu (entry set 7). Joins and leaves print their notices into the
// window's board in yellow.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowBase.h"

class KActor;
class KMenuItemData;
class KScrollBarBase;

// One member as 21/10 and 21/11 carry it (44 bytes: id, 18 units of name).
struct SChatRoomMember {
    static constexpr int32_t kBytes = 44;
    static constexpr int32_t kNameUnits = 18;
    uint64_t uid = 0;
    KBasicString name;
};

class KChatRoomMemberLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KChatRoomMemberLine)
public:
    static constexpr int32_t kFontSize = 14;
    // The hover and selection marks' height (their width is the row's).
    static constexpr int32_t kMarkHeight = 22;
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonUp(const KPoint& origin, const KPoint& cursor) override;
    void OnIntoWindow() override;
    void OnLeaveWindow() override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void UpdateMemberData(const SChatRoomMember& member);
    void SetSelected(int32_t selected);
    void ClearData();

    uint16_t m_wSubID = 0;
    int32_t m_bSelected = 0;
    int32_t m_bNameCut = 0;
    KBasicString m_strShownName;
    KBasicString m_strFullName;
    KWindowBase* m_pHoverPic = nullptr;
    KWindowBase* m_pSelectPic = nullptr;
    KOrvanTipReferenceData m_TipData;
    int32_t m_bHover = 0;
};

class KChatRoomSubWin : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KChatRoomSubWin)
public:
    static constexpr int32_t kMaxMembers = 10;
    static constexpr int32_t kRows = 9;
    // The row events' sub-command.
    static constexpr uint32_t kLineSelect = 35;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;

    // Keeps a copy unless ten are kept (0, or -1 when full); the join
    // notice is printed either way.
    int AddMember(const SChatRoomMember& member);
    // Removes the member (later ones move up) and prints the leave notice,
    // with an empty name for an id not in the list.
    void RemoveMember(uint64_t uid, int32_t kicked);
    void UpdateMemberLine();
    void ClearData();
    void ChangeHeight(int32_t height);
    void SetMemberSelect(int32_t row);
    uint64_t GetSelectedUID() const;
    int32_t MemberCount() const { return int32_t(m_vecMembers.size()); }

    KMenuItemData* m_pMenuData = nullptr;
    KChatRoomMemberLine* m_apRow[kRows] = {};
    std::vector<SChatRoomMember> m_vecMembers;
    int32_t m_nSelected = -1;
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nFirstShown = 0;

private:
    // The notice of a join or leave in the window's board.
    void Notice(const KBasicString& name, uint32_t closing);
    // The visible rows (the bar's view range, nine without a bar).
    int32_t ViewRows() const;
    void OpenMenu(uint64_t uid, const KBasicString& name, KActor* actor);
    bool ValidRow(int32_t row) const;
};
