// KTutorialRolePage: the game role page's cells and drags on the tutorial
// player, with the taking on and off done by the tutorial windows.
#include "tutorial/KTutorialRolePage.h"

#include "actors/KSkeletalMeshActor.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "character/CareerManager.h"
#include "character/PlayerAttrManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KPawnBase.h"
#include "render/KRenderInterface.h"
#include "tutorial/KOrvanTutorialBackpackMainDlg.h"
#include "tutorial/KOrvanTutorialCharStateDlg.h"
#include "tutorial/TutorialForms.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KTutorialRolePage, KRolePage, 0)

namespace TutorialRoleDetail {

constexpr int32_t kRoleFormLogCategory = 13;
constexpr uint16_t kRoleFormDragPackItem = 1;
constexpr uint32_t kRoleFormLClick = 1, kRoleFormDBClick = 3;
// The two sub codes differ in their parameter: a cell sends its index on the page, which must be
// translated to a worn position, while a slot sends the position itself.
constexpr uint32_t kRoleFormSubCell = 7, kRoleFormSubSlot = 8;
constexpr int32_t kRoleFormWorn = 100;
constexpr uint32_t kRoleFormLevelText = 14253, kRoleFormCareerText = 14273;

// Null stands for id 0, an absent manager and an id without a row alike, so callers need a single
// test.
const SITEMATTR* RoleFormItem(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

// An unknown id or an absent manager gives whatever the string holds after the lookup, at worst an
// empty text, so callers can join it unchecked.
KBasicString RoleFormString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

KOrvanTutorialCharStateDlg* RoleFormWindow() {
    return dynamic_cast<KOrvanTutorialCharStateDlg*>(TutorialForms::Dialog(TutorialForms::kStateWindowKind));
}

}  // namespace TutorialRoleDetail

using namespace TutorialRoleDetail;

void KTutorialRolePage::class_PropertiesSetup() {}

// The tile object is created on first use and needs one piece before a picture can be named for
// piece 0. The piece takes the window's size at that moment; later calls find it there and change
// just the picture. The flag kept at the end decides whether OnShowWindow refreshes the page.
void KTutorialRolePage::SetShowDemoPic(int32_t on) {
    K_GUARD_BEGIN
    m_strBackPicture = KBasicString(on ? kDemoPicture : kNormalPicture);
    if (!m_pSpellTile) m_pSpellTile = new KSpellTileFun(this);
    if (m_pSpellTile->Count() == 0) m_pSpellTile->CreateCutPicDataSize(1, float(m_nWidth), float(m_nHeight));
    m_pSpellTile->CutPicSetName(0, m_strBackPicture);
    m_bShowDemoPic = on;
    OnDirtyNotify();
    K_GUARD_END(u"KTutorialRolePage::SetShowDemoPic")
}

// The base set-up comes first, and the page then starts on the normal picture with the demo flag
// off.
void KTutorialRolePage::InitWindow() {
    K_GUARD_BEGIN
    KRolePage::InitWindow();
    SetShowDemoPic(0);
    K_GUARD_END(u"KTutorialRolePage::InitWindow")
}

// Header 0 holds level and race, header 1 job level and career. The race is the type halved, so
// types 8 and 9 both ask for race 4. If a name manager is absent, the line ends after its number.
void KTutorialRolePage::UpdateTutorialHeaders(KPlayerBase* pawn) {
    K_GUARD_BEGIN
    const KPlayerFace player(pawn);
    KBasicString number;
    number.sprintf(u"%d", player.GetLev());
    m_astrHeader[0] = RoleFormString(kRoleFormLevelText) + KBasicString(u" ") + number + KBasicString(u" ");
    if (CPlayerAttrManager::Exists()) m_astrHeader[0] += CPlayerAttrManager::Instance()->GetStrRace(player.GetCharacterType() >> 1);
    number.sprintf(u"%d", player.GetJobLev());
    m_astrHeader[1] = RoleFormString(kRoleFormCareerText) + KBasicString(u" ") + number + KBasicString(u" ");
    if (CCareerManager::Exists())
        m_astrHeader[1] += CCareerManager::Instance()->GetCareerName(uint32_t(player.GetCareer()));
    K_GUARD_END(u"KTutorialRolePage::UpdateTutorialHeaders")
}

// Calls KWindowBase directly, so KRolePage's own handling does not run. While the demo picture is
// on, nothing is refreshed. The headers are written after UpdateRenderString, so the tutorial's
// texts stand whatever that call puts there.
int KTutorialRolePage::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KWindowBase::OnShowWindow(shown);
    if (shown && !m_bShowDemoPic) {
        UpdateActiveEquipment();
        UpdatePlayerDoll(0);
        UpdateRenderString();
        if (KPlayerBase* player = TutorialForms::Player()) UpdateTutorialHeaders(player);
        OnDirtyNotify();
    }
    return rc;
    K_GUARD_END(u"KTutorialRolePage::OnShowWindow")
}

// Brings each cell's picture in line with what the player wears. Cells are numbered by their place
// on the page, worn items by position, and TransRegionView2Real maps the first to the second.
void KTutorialRolePage::UpdateActiveEquipment() {
    K_GUARD_BEGIN
    const KPlayerFace player(TutorialForms::Player());
    if (!player) return;
    for (int32_t shown = 0; shown < kSlots; ++shown) {
        const uint8_t position = TransRegionView2Real(shown);
        // A position of 14 or more ends the loop instead of skipping one cell, so the cells after
        // it are not visited.
        if (position >= 14) break;
        KItemPicture* picture = m_apSlot[size_t(shown)];
        if (!picture) continue;
        CCompItemData* worn = nullptr;
        // A cell counts as worn only if the lookup reports it, an item came back and its id is not
        // 0. The row lookup and the code below rely on all three.
        const bool wearing = player.GetDollEquip(position, worn) == kRoleFormWorn && worn && worn->GetItemID() != 0;
        const SITEMATTR* attr = wearing ? RoleFormItem(worn->GetItemID()) : nullptr;
        if (wearing && !attr) return;  // an id without a row ends the update
        if (!wearing) {
            // An empty cell is hidden and also loses its id and icon, so it does not keep the item
            // shown before.
            picture->ShowWindow(eShow_Hide, 0);
            picture->SetItemID(0);
            picture->SetItemPic(KBasicString(u"NONE"), 0);
            continue;
        }
        picture->SetItemPic(attr->strIconName, 1);
        picture->SetItemID(worn->GetItemID());
        // On a hidden page the icon and id are still set, but the picture is not shown.
        if (!IsHidden()) picture->ShowWindow(eShow_Show, 0);
        // The manager is used without an existence test because attr could not have been found
        // without it.
        picture->SetShowIconState(CItemManager::Instance()->GetEquipPicShowType(worn));
    }
    OnDirtyNotify();
    K_GUARD_END(u"KTutorialRolePage::UpdateActiveEquipment")
}

// The low 16 bits hold the event and the high 16 the sub code: 0x00080001 is a left click on a
// slot, 0x00070003 a double click on a cell. Both take the item off through the state window. The
// answer is 1 even for commands that do nothing.
int KTutorialRolePage::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    KOrvanTutorialCharStateDlg* window = RoleFormWindow();
    if (!window) return 1;
    const uint32_t event = command & 0xFFFF;
    const uint32_t sub = command >> 16;
    if (event == kRoleFormLClick && sub == kRoleFormSubSlot) {
        window->UnuseEquip4Tutorial(int32_t(param));
    } else if (event == kRoleFormDBClick && sub == kRoleFormSubCell) {
        const uint8_t position = TransRegionView2Real(int32_t(param));
        // A cell without a worn position translates to kNoPosition, which must not reach the state
        // window.
        if (position != kNoPosition) window->UnuseEquip4Tutorial(position);
    }
    return 1;
    K_GUARD_END(u"KTutorialRolePage::OnCommand")
}

// Takes a backpack item dropped on the page and has the backpack window use it. Another source
// kind, or a drag type with a nonzero low byte, is turned down with 0.
int KTutorialRolePage::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data || data->m_wSourceKind != kRoleFormDragPackItem || (data->m_wDragType & 0xFF) != 0) return 0;
    CItemAreaMain* area = TutorialForms::Backpack();
    if (!area) return 0;
    // The mask keeps the index between 0 and 255, so an upper bound is the one check needed:
    // 0x0105 becomes 5.
    const int32_t index = data->m_wSlotIndex & 0xFF;
    // The record names its slot; a slot past the backpack is refused.
    if (index >= area->GetTotalSize()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kRoleFormLogCategory,
                                            u"KTutorialRolePage::OnDrop() backpack index %d past the backpack of %d: "
                                            u"refused\n",
                                            index, area->GetTotalSize());
        return 0;
    }
    SPLAYERITEM head;
    if (area->GetItemByIdx_ITEM(index, head) != CItemAreaMain::kFound || head.GetItemID() == 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kRoleFormLogCategory,
                                            u"KTutorialRolePage::OnDrop !!! Cannot use NON-Exist Item/Equip!!! "
                                            u"byBpIndex=%d\n",
                                            index);
        return 0;
    }
    const SITEMATTR* attr = RoleFormItem(head.GetItemID());
    if (!attr) return 0;
    // Classes above kLastEquipClass are not passed on, yet the drop is still answered with 1, as
    // it is when the backpack window is not there.
    if (attr->wClassify <= kLastEquipClass)
        if (auto* pack = dynamic_cast<KOrvanTutorialBackpackMainDlg*>(TutorialForms::Dialog(TutorialForms::kBackpackKind)))
            pack->UsePackItem4Tutorial(index);
    return 1;
    K_GUARD_END(u"KTutorialRolePage::OnDrop")
}

// Takes a worn item off when it is dropped outside the page. A nonzero result ends the call at
// once, as does a drop inside the window.
void KTutorialRolePage::OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) {
    K_GUARD_BEGIN
    (void)cancelled;
    if (!data || result != 0) return;
    const KPoint at = GetWindowPos();
    // The right and bottom edges are outside: a window at x 100 with width 200 covers 100 to 299.
    const bool inside = point.x >= at.x && point.y >= at.y && point.x < at.x + m_nWidth && point.y < at.y + m_nHeight;
    if (inside) return;
    const KPlayerFace player(TutorialForms::Player());
    CCompItemData* worn = nullptr;
    // The position is looked up again before the item is taken off, so a position that holds
    // nothing by now is left alone. Here m_wSlotIndex is a worn position already and needs no
    // translation.
    if (!player || player.GetDollEquip(data->m_wSlotIndex, worn) != kRoleFormWorn || !worn || worn->GetItemID() == 0)
        return;
    if (KOrvanTutorialCharStateDlg* window = RoleFormWindow()) window->UnuseEquip4Tutorial(data->m_wSlotIndex);
    K_GUARD_END(u"KTutorialRolePage::OnDropped")
}

// Goes straight to KWindowBase, passing over any answer KRolePage would give.
int KTutorialRolePage::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                    int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    return KWindowBase::QueryTipData(hovered, data, startMode, direction, index);
    K_GUARD_END(u"KTutorialRolePage::QueryTipData")
}

// Gives the doll methods below the tutorial's player as the pawn to copy.
KPlayerBase* KTutorialRolePage::Player() const {
    K_GUARD_BEGIN
    return TutorialForms::Player();
    K_GUARD_END(u"KTutorialRolePage::Player")
}

// Asks for a new doll and sets the camera for it; the loading itself is left to LoadingPlayerDoll,
// which looks for m_bDollNeedsLoading. If there is no player, or the doll still waits for the
// model, flag and camera stay as they are.
void KTutorialRolePage::UpdatePlayerDoll(int32_t unused) {
    K_GUARD_BEGIN
    (void)unused;
    const KPlayerFace player(Player());
    if (!player || DollWaitsForModel(player)) return;
    m_bDollNeedsLoading = 1;
    // The player's height (its collision box, scaled); 20 for a pawn
    // without a box.
    const float h = player.GetPawnHeight() > 0.0f ? player.GetPawnHeight() : 20.0f;
    // A scale of zero or below (a bad record) is taken as 1.
    const float z = player.AsActor()->m_vScaleSize.z > 0.0f ? player.AsActor()->m_vScaleSize.z : 1.0f;
    const bool small = player.GetCharacterType() == 8 || player.GetCharacterType() == 9;
    const float aspect = float(kDollTextureWidth) / float(kDollTextureHeight);
    // Dividing by the scale takes it out of the height again. Height 40 at scale 1 gives 48, or 44
    // for types 8 and 9.
    m_fCameraZ = h / z * (small ? 1.1f : 1.2f);
    // The distance grows with the height and the texture's aspect. Height 40, scale 1 and a
    // texture half as wide as high give about -127.5.
    m_fCameraX = h * -0.79672f / z * aspect * 8.0f;
    OnDirtyNotify();
    K_GUARD_END(u"KTutorialRolePage::UpdatePlayerDoll")
}

// Copies the player's look and stance to the doll once it has been asked for. Until the doll
// exists and the pawn has its resources, the call returns with the flag still set, so a later call
// tries again.
void KTutorialRolePage::LoadingPlayerDoll() {
    K_GUARD_BEGIN
    if (!m_bDollNeedsLoading || !m_pDoll) return;
    const KPlayerFace player(Player());
    KPawnBase* pawn = player.AsPawn();
    if (!pawn || !pawn->PossessResource()) return;
    player.CopyLookInto(m_pDoll, 0);
    KBasicString stand;
    // A pawn without a usable stand motion falls back to W0ID01, so the doll has a motion name in
    // any case.
    if (!pawn->GetMotionName(kStandMotion, stand) || stand.IsEmpty()) stand = KBasicString(u"W0ID01");
    m_pDoll->m_strDefaultMotion = stand;
    m_pDoll->m_strPlayMotion = stand;
    // The motion names are set before the resources are queried and the animation restored. The
    // key frame comes after that, which puts the doll at the same point of its motion as the pawn.
    m_pDoll->DirectQueryResource();
    m_pDoll->RestoreAnimation();
    m_pDoll->SetKeyFrame(pawn->m_fCurKeyFrame);
    m_pDoll->SetPossessResource(1);
    m_pDoll->RefreshMeshSectionEffectAttachment();
    ++m_nDollLoads;
    // Cleared once everything is done, so a finished load is not repeated until UpdatePlayerDoll
    // asks again.
    m_bDollNeedsLoading = 0;
    OnDirtyNotify();
    K_GUARD_END(u"KTutorialRolePage::LoadingPlayerDoll")
}

void KTutorialRolePage::RenderPlayerDoll(const KPoint& at) {
    K_GUARD_BEGIN
    RenderDollTile(at, kTutorialDollTile);
    K_GUARD_END(u"KTutorialRolePage::RenderPlayerDoll")
}

// Draws in two kinds of pass: mode 1 gives background, headers and stat rows, any other mode the
// doll. Both end in KPropertyPageBase's drawing, which skips KRolePage's own version.
void KTutorialRolePage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    if (mode == 1 && g_KRenderInterface) {
        if (m_pSpellTile && m_pSpellTile->Count() > 0) {
            // The background is placed at the page's position but drawn with the parent's width
            // and height; a page without a parent uses its own.
            const KWindowBase* owner = m_pParent ? m_pParent : this;
            const KColor colour{GetAlphaLevel(0), 255, 255, 255};
            m_pSpellTile->DrawSpellTile(float(at.x), float(at.y), float(owner->m_nWidth), float(owner->m_nHeight), 1.0f,
                                        1.0f, 0, colour, 1, -1, 1);
        }
        RenderHeaderLines(at, 192, -15);
        RenderStatRows(at);
    }
    if (mode != 1) RenderPlayerDoll(at);
    KPropertyPageBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KTutorialRolePage::RenderWindow")
}
