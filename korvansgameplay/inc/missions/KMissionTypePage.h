#pragma once
// KMissionTypePage: one tabbed page of the quest log (layout class
// "KMissionTypePage"): the mission list (first layout child) and the detail
// view of the selected mission (second). The quest log puts missions in and
// takes them out; a click on a line fills the detail view from the quest
// data, the player's requirement state and the quest's reward list.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "ui/KPropertyPage.h"

class KMissionDetail;
class KPlayerBase;
class KMissionListBox;
struct SMISSIONLISTBOXINFO;

class KMissionTypePage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KMissionTypePage)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    // Fills the detail view from the selected line; id 0 or the line's.
    virtual void UpdateMissionDetailByClick(int32_t state, uint32_t missionId);

    SMISSIONLISTBOXINFO* GetSelectedMission();
    void InsertMission(uint32_t missionId, int32_t state, int32_t announce);
    void RemoveMission(uint32_t missionId);
    void RemoveMissionNotYetAccept();

    KMissionListBox* m_pMissionListBox = nullptr;
    KMissionDetail* m_pMissionDetail = nullptr;
    KBasicString m_strCompleteNpcLabel;  // 7096
    KVector<uint32_t> m_vecInsertedMissionID;

protected:
    // Whose progress the detail shows: the main player's.
    virtual KPlayerBase* DetailPlayer() const;
    // Whether the detail shows a reward of this kind; a kind it does not
    // show gets the page's debug line instead. The game's log shows 16-29.
    virtual bool ShowsRewardKind(uint8_t kind) const { return kind >= 16 && kind <= 29; }
    // Whether, with ENABLEMISSIONAUTOFINDPATH on, the objective names where
    // the completing NPC stands and the kill lines link their NPC or map.
    virtual bool LinksMissionPlaces() const { return true; }
    // Whether the detail shows a requirement entry of this kind in this
    // group of ten (0 items, 1 kills, 2 money and monster book, 3 team,
    // 5 battlegrounds, 6 map kills). The game's log shows every kind its
    // builder knows.
    virtual bool ShowsRequireEntry(int32_t group, int32_t kind) const {
        (void)group;
        (void)kind;
        return true;
    }
};
