#include "character/KOrvanDressUpDlg.h"

#include <cmath>

#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "base/WindowChildCursor.h"
#include "character/PlayerAttrManager.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "resources/KResourceProperity.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"
#include "items/ItemRecords.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanDressUpDlg, KDialogBase, 0)

namespace {

// Game messages of the try-on refusals.
constexpr uint32_t kMsgNoModelChange = 19151;
constexpr uint32_t kMsgClassNotAllowed = 19152;
constexpr uint32_t kMsgOtherRace = 19153;
constexpr uint32_t kMsgKindNeedsRide = 19154;

// System-function flags of head gear over the hair.
constexpr uint32_t kHairHiddenFlag = 0x800;
constexpr uint32_t kHairPressedFlag = 0x1000;

constexpr uint16_t kCareerBothHands = 20;  // may hold a class-1 or class-2 item beside a two-handed one

void DressUpLog(const char16_t* format, int32_t value) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, 1, format, value);
}

// The item's row, or null with a log line for item 0 and unknown ids:
// item links from other players reach the fitting room, so a bad id is
// outside input, not a broken table.
const SITEMATTR* TriedItemRow(uint32_t itemId) {
    if (!itemId) {
        DressUpLog(u"KOrvanDressUpDlg: item id %d refused\n", 0);
        return nullptr;
    }
    const SITEMATTR* row = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, row) != 0 || !row) {
        DressUpLog(u"ItemID Error =%d\n", int32_t(itemId));
        return nullptr;
    }
    return row;
}

void TryOnMessage(int32_t show, uint32_t id, uint32_t& refusal) {
    refusal = id;
    if (show && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

bool IsWeaponTryClass(int32_t c) { return c == 0 || (c >= 2 && c <= 14); }

}  // namespace

void KOrvanDressUpDlg::class_PropertiesSetup() {}

uint32_t KOrvanDressUpDlg::HeadGearMask(int32_t itemClass) {
    switch (itemClass) {
        case 100: return 1;
        case 101: return 2;
        case 102: return 4;
        case 103: return 3;
        case 104: return 6;
        case 105: return 7;
        default: return 0;
    }
}

bool KOrvanDressUpDlg::IsTwoHandedClass(int32_t c) {
    return c == 3 || c == 4 || c == 5 || c == 7 || c == 9 || c == 12 || c == 13;
}

void KOrvanDressUpDlg::ClearTried() {
    m_adwTried.fill(0);
    m_wUpperMergeID = 0;
}

int32_t KOrvanDressUpDlg::CheckDressUp(uint32_t itemId, int32_t showMessages, KWindowBase*) {
    m_unRefusalMessage = 0;
    // Before the player's model is loaded there is no doll to dress: the
    // try-on is refused without a message.
    if (!LoadingPlayerDoll()) return 0;
    const SITEMATTR* row = TriedItemRow(itemId);
    if (!row) return 0;
    const int32_t itemClass = row->wClassify;
    const bool turnException = CSysFunctionManager::IsSwitchOn(FO_ENABLETURNEQUIPDRESSUP) && CItemManager::Exists() &&
                               CItemManager::Instance()->IsTurnEquipItem(itemId);
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLERIDEDRESSUP)) {
        if (itemClass > 116 && itemClass != 501 && !turnException) {
            TryOnMessage(showMessages, kMsgClassNotAllowed, m_unRefusalMessage);
            return 0;
        }
    } else if (itemClass <= 116) {
        if (row->byFunction == 2 && !turnException) {
            TryOnMessage(showMessages, kMsgKindNeedsRide, m_unRefusalMessage);
            return 0;
        }
    } else if (!turnException) {
        TryOnMessage(showMessages, kMsgClassNotAllowed, m_unRefusalMessage);
        return 0;
    }
    if (row->dwItemUseFlag & EIUF_Race) {
        const KPlayerBase* player = GameClientBridge::MainPlayer();
        // Without a main player the race cannot be compared: refused.
        if (!player || row->byRace != player->GetRace()) {
            TryOnMessage(showMessages, kMsgOtherRace, m_unRefusalMessage);
            return 0;
        }
    }
    if (!CItemManager::IsModelEquipPos(CItemManager::TransEquipClassify2Index(itemClass))) {
        TryOnMessage(showMessages, kMsgNoModelChange, m_unRefusalMessage);
        return 0;
    }
    return 1;
}

void KOrvanDressUpDlg::ShowFittingRoom(KWindowBase* caller) {
    UpdatePlayerDoll();
    PopupDialog(caller);
}

int32_t KOrvanDressUpDlg::DressUp(uint32_t itemId, KWindowBase* source, uint16_t mergeId, const void*) {
    m_vecTries.push_back(STry{itemId, source, mergeId});
    m_vecChangedAttach.clear();
    m_nZoomTarget = -1;
    if (!m_pParent && KWindowManager::Exists()) KWindowManager::Instance()->MoveToTop(this);
    if (!CheckDressUp(itemId, 1, source)) return 0;
    const SITEMATTR* row = TriedItemRow(itemId);
    if (!row) return 0;
    const int32_t c = row->wClassify;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLERIDEDRESSUP)) {
        if (c == 501) m_adwTried[eTried_Riding] = 1;
        else if (c <= 116) m_adwTried[eTried_Riding] = 0;
    }
    auto takeOffAgain = [&]() {
        const int32_t result = UnDressUp(itemId);
        ShowFittingRoom(source);
        return result;
    };
    if (IsWeaponTryClass(c)) {
        m_nZoomTarget = 0;
        if (m_adwTried[eTried_MainHand] == itemId && m_adwTried[eTried_MainMerge] == mergeId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_MainHand] = itemId;
        m_adwTried[eTried_MainMerge] = mergeId;
        m_vecChangedAttach.push_back(7);
        if (c == 9) m_vecChangedAttach.push_back(6);
    } else if (c == 1 || c == 113) {
        m_nZoomTarget = 0;
        if (m_adwTried[eTried_OffHand] == itemId && m_adwTried[eTried_OffMerge] == mergeId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_OffHand] = itemId;
        m_adwTried[eTried_OffMerge] = mergeId;
        m_vecChangedAttach.push_back(6);
    } else if (c == 100 || c == 103 || c == 105) {
        m_nZoomTarget = 1;
        if (m_adwTried[eTried_Head0] == itemId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_Head0] = itemId;
        m_vecChangedAttach.push_back(0);
    } else if (c == 101 || c == 104) {
        m_nZoomTarget = 1;
        if (m_adwTried[eTried_Head0] == itemId || m_adwTried[eTried_Head1] == itemId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_Head1] = itemId;
        m_vecChangedAttach.push_back(1);
    } else if (c == 102) {
        m_nZoomTarget = 1;
        if (m_adwTried[eTried_Head2] == itemId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_Head2] = itemId;
        m_vecChangedAttach.push_back(2);
    } else if (c == 109) {
        m_nZoomTarget = 0;
        if (m_adwTried[eTried_Upper] == itemId && m_wUpperMergeID == mergeId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_Upper] = itemId;
        m_wUpperMergeID = mergeId;
    } else if (c == 110) {
        m_nZoomTarget = 0;
        if (m_adwTried[eTried_Lower] == itemId) return takeOffAgain();
        CheckDeteachEquip(*row);
        m_adwTried[eTried_Lower] = itemId;
    } else if (c == 114) {
        if (m_adwTried[eTried_Cape] == itemId) return takeOffAgain();
        m_adwTried[eTried_Cape] = itemId;
        m_vecChangedAttach.push_back(3);
    } else if (c == 209 || c == 210) {
        m_nZoomTarget = 0;
        if (m_adwTried[eTried_Turn] == itemId) return takeOffAgain();
        m_adwTried[eTried_Turn] = itemId;
    } else if (c == 501) {
        // The mount itself rides on the riding flag set above.
    } else {
        return 0;
    }
    ShowFittingRoom(source);
    return 1;
}

int32_t KOrvanDressUpDlg::UnDressUp(uint32_t itemId) {
    const SITEMATTR* row = TriedItemRow(itemId);
    if (!row) return 0;
    const int32_t c = row->wClassify;
    if (IsWeaponTryClass(c)) {
        if (c == 9) {
            m_adwTried[eTried_OffHand] = 0;
            m_adwTried[eTried_OffMerge] = 0;
        }
        m_adwTried[eTried_MainHand] = 0;
        m_adwTried[eTried_MainMerge] = 0;
    } else if (c == 1 || c == 113) {
        m_adwTried[eTried_OffMerge] = 0;
        m_adwTried[eTried_OffHand] = 0;
    } else if (c == 100 || c == 103 || c == 105) {
        m_adwTried[eTried_Head0] = 0;
    } else if (c == 101 || c == 104) {
        m_adwTried[eTried_Head1] = 0;
    } else if (c == 102) {
        m_adwTried[eTried_Head2] = 0;
    } else if (c == 109) {
        m_adwTried[eTried_Upper] = 0;
        m_wUpperMergeID = 0;
    } else if (c == 110) {
        m_adwTried[eTried_Lower] = 0;
    } else if (c == 114) {
        m_adwTried[eTried_Cape] = 0;
    } else if (c == 209 || c == 210) {
        m_adwTried[eTried_Turn] = 0;
    } else if (c == 106 || c == 107 || c == 108 || c == 116) {
    } else {
        DressUpLog(u"DeteachEquip4Type() wClassify(=%d) out of range\n", c);
        return 0;
    }
    return 1;
}

void KOrvanDressUpDlg::CheckDeteachEquip(const SITEMATTR& row) {
    const int32_t c = row.wClassify;
    if (CItemManager::TransEquipClassify2Index(c) == CItemManager::kNoEquipPosition) return;
    if (IsTwoHandedClass(c)) {
        CheckDeteachTwoHead();
    } else if (c == 1 || c == 2) {
        const KPlayerBase* player = GameClientBridge::MainPlayer();
        if (!player || player->GetCareer() != kCareerBothHands) CheckDeteachTwoHead();
    } else if (c == 113) {
        CheckDeteachShield();
    } else if (HeadGearMask(c)) {
        CheckDeteachHeadEquip(row);
    }
}

void KOrvanDressUpDlg::CheckDeteachTwoHead() {
    if (m_adwTried[eTried_OffHand]) UnDressUp(m_adwTried[eTried_OffHand]);
    if (m_adwTried[eTried_MainHand]) UnDressUp(m_adwTried[eTried_MainHand]);
}

void KOrvanDressUpDlg::CheckDeteachShield() {
    const uint32_t weapon = m_adwTried[eTried_MainHand];
    if (!weapon) return;
    const SITEMATTR* row = TriedItemRow(weapon);
    if (row && IsTwoHandedClass(row->wClassify)) UnDressUp(weapon);
}

void KOrvanDressUpDlg::CheckDeteachHeadEquip(const SITEMATTR& row) {
    const uint32_t mask = HeadGearMask(row.wClassify);
    for (int32_t slot = eTried_Head0; slot <= eTried_Head2; ++slot) {
        const uint32_t tried = m_adwTried[size_t(slot)];
        if (!tried) continue;
        const SITEMATTR* triedRow = TriedItemRow(tried);
        if (triedRow && (HeadGearMask(triedRow->wClassify) & mask)) UnDressUp(tried);
    }
}

char16_t KOrvanDressUpDlg::TriedHairForm(uint32_t itemId) const {
    if (!itemId) return u'A';
    bool pressed = false;
    for (int32_t slot = eTried_Head0; slot <= eTried_Head2; ++slot) {
        const uint32_t tried = m_adwTried[size_t(slot)];
        if (!tried) continue;
        const SITEMATTR* row = TriedItemRow(tried);
        if (!row) continue;
        if (row->dwSystemFunctionFlag & kHairHiddenFlag) return 0;
        if (row->dwSystemFunctionFlag & kHairPressedFlag) pressed = true;
    }
    return pressed ? u'B' : u'A';
}

KBasicString KOrvanDressUpDlg::HairObjectNameInForm(const KBasicString& objName, char16_t form) {
    const std::u16string_view name = objName.View();
    if (!form || name.empty() || name.back() == form) return objName;
    KBasicString out(name.data(), int32_t(name.size() - 1));
    out += form;
    return out;
}

// ---- the window ----------------------------------------------------------------------------

namespace {

constexpr int32_t kTextureWidth = 1024;
constexpr int32_t kTextureHeight = 768;
constexpr int32_t kDollStartYaw = 16384;
constexpr uint32_t kClearWord = 0;
// The texture rectangle the window shows and where.
constexpr float kSourceX = 423.0f, kSourceY = 298.0f, kSourceWidth = 231.25f, kSourceHeight = 339.0f;
constexpr int32_t kDestX = 61, kDestY = 100;
constexpr uint16_t kMallKind = 768, kNewMallKind = 811;
constexpr int32_t kFaceAttach = 8, kHairAttach = 9;

bool PlayerModelLoaded(const KPlayerBase* player) {
    return player && (player->m_pResourceState == CSkelMeshActorStateFadeInWork::Instance() ||
                      player->m_pResourceState == CSkelMeshActorStateRoutineWork::Instance());
}

const KBasicString& FirstName(const std::vector<KBasicString>& names) {
    static const KBasicString none(u"NONE");
    return names.empty() ? none : names[0];
}

void ReleaseDollAttachment(KSkeletalMeshActor* doll, int32_t slot) {
    KActor*& attachment = doll->m_apAttachment[slot];
    if (attachment && !attachment->IsDestroyed()) attachment->Destroy();
    attachment = nullptr;
}

// A tried piece's attachment on the doll; a log line when it cannot be made.
KActor* AttachTried(KSkeletalMeshActor* doll, int32_t slot, const KBasicString& mesh, const KBasicString& material,
                    int32_t arg, uint32_t itemId) {
    ReleaseDollAttachment(doll, slot);
    KActor* actor = mesh.IsEmpty() || mesh == u"NONE" ? nullptr : doll->CreatAttachment(mesh, material, slot, arg);
    if (!actor) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 1, u"KOrvanDressUpDlg: item %d has no attachment %d from %s\n",
                                            int32_t(itemId), slot, mesh.c_str());
        return nullptr;
    }
    doll->m_apAttachment[slot] = actor;
    doll->m_abAttachmentShow[slot] = 1;
    actor->DirectQueryResource();
    return actor;
}

void SetDollSection(KSkeletalMeshActor* doll, int32_t index, const KBasicString& mesh, const KBasicString& material) {
    if (index >= doll->m_vecpMeshSection.Count()) return;
    KSkeletalMeshSection* section = doll->m_vecpMeshSection[index];
    if (!section) return;
    section->m_strSkelMeshResname = mesh;
    if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->SetFullPkgName(mesh);
    if (section->m_vecpSectionMaterialProp.Count() > 0 && section->m_vecpSectionMaterialProp[0])
        section->m_vecpSectionMaterialProp[0]->SetFullPkgName(material);
}

// The hair in the form the head gear asks for: hidden for form 0, else
// the mesh whose object name ends in the form's letter.
void SetDollHairForm(KSkeletalMeshActor* doll, char16_t form) {
    auto* hair = dynamic_cast<KMeshActor*>(doll->m_apAttachment[kHairAttach]);
    if (!hair || hair->IsDestroyed()) return;
    if (!form) {
        hair->SetHide(1);
        return;
    }
    hair->SetHide(0);
    if (!hair->m_pMeshProp) return;
    const KBasicString object = hair->m_pMeshProp->GetObjName();
    const KBasicString wanted = KOrvanDressUpDlg::HairObjectNameInForm(object, form);
    if (wanted == object) return;
    hair->m_pMeshProp->SetFullPkgName(hair->m_pMeshProp->GetPkgName() + KBasicString(u".") + wanted);
    hair->m_pMeshProp->DirectGetResource();
    hair->RefMeshResourceMaterial();
    hair->DirectQueryResource();
}

}  // namespace

void KOrvanDressUpDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SWindowChildCursor children{this};
    m_pCloseButton = children.Take<KButtonBase>();
    m_pRecoverButton = children.Take<KButtonBase>();
    m_pTurnForward = children.Take<KButtonBase>();
    m_pTurnBackward = children.Take<KButtonBase>();
    BindClick(m_pCloseButton, [this] { OnCancel(); });
    BindClick(m_pRecoverButton, [this] { OnRecoverDoll(); });
    BindClick(m_pTurnForward, [this] { m_Preview.ReleaseTurn(); });
    BindClick(m_pTurnBackward, [this] { m_Preview.ReleaseTurn(); });
    CreatePlayerDoll();
    K_GUARD_END(u"KOrvanDressUpDlg::InitWindow")
}

void KOrvanDressUpDlg::CreatePlayerDoll() {
    m_Preview.Create(kTextureWidth, kTextureHeight, kDollStartYaw);
    if (!m_pRideActor) {
        m_pRideActor = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
        if (m_pRideActor) {
            m_pRideActor->m_Pos = KVector3{0.0f, 0.0f, 0.0f};
            m_pRideActor->m_Rot = KRotation{0, kDollStartYaw, 0};
            m_pRideActor->SetupProperties();
            m_pRideActor->InitProperties();
            m_pRideActor->m_bHide = 1;
        }
    }
}

void KOrvanDressUpDlg::Destroy() {
    m_Preview.Destroy();
    if (m_pRideActor && !m_pRideActor->IsDestroyed()) m_pRideActor->Destroy();
    m_pRideActor = nullptr;
    m_vecListA.clear();
    m_vecListB.clear();
    m_vecListBHidden.clear();
    KDialogBase::Destroy();
}

std::vector<uint16_t> KOrvanDressUpDlg::ClosingListA(bool englishRegion) {
    return {260, 1794, 2053, 2054, uint16_t(englishRegion ? 287 : 263)};
}

std::vector<uint16_t> KOrvanDressUpDlg::ClosingListB(bool englishRegion, bool newMall, bool newMail, bool newMerge) {
    std::vector<uint16_t> kinds = {uint16_t(newMall ? kNewMallKind : kMallKind), uint16_t(englishRegion ? 2087 : 2052),
                                   1024, 1026, 1283};
    if (newMail) {
        kinds.push_back(1805);
        kinds.push_back(1806);
    } else {
        kinds.push_back(1797);
        kinds.push_back(1798);
    }
    kinds.push_back(uint16_t(englishRegion ? 818 : 770));
    kinds.push_back(1280);
    kinds.push_back(1281);
    kinds.push_back(uint16_t(newMerge ? (englishRegion ? 819 : 815) : 769));
    kinds.push_back(773);
    return kinds;
}

void KOrvanDressUpDlg::InitWithOtherDialogShow() {
    m_vecListA.clear();
    m_vecListB.clear();
    m_vecListBHidden.clear();
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    for (uint16_t kind : ClosingListA(english)) m_vecListA.push_back(windows->GetDialog(kind));
    for (uint16_t kind : ClosingListB(english, CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI),
                                      CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMAILUI),
                                      CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMERGESYSTEM)))
        m_vecListB.push_back(windows->GetDialog(kind));
    for (KDialogBase* dialog : m_vecListB) m_vecListBHidden.push_back(dialog ? dialog->IsHidden() : 1);
}

bool KOrvanDressUpDlg::ClosingRuleHolds() {
    for (KDialogBase* dialog : m_vecListA)
        if (dialog && !dialog->IsHidden()) return true;
    for (size_t i = 0; i < m_vecListB.size() && i < m_vecListBHidden.size(); ++i)
        if (m_vecListB[i] && int32_t(m_vecListB[i]->IsHidden()) != m_vecListBHidden[i]) return true;
    return false;
}

int KOrvanDressUpDlg::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown)
        InitWithOtherDialogShow();
    else
        DisableRiding();
    return result;
}

void KOrvanDressUpDlg::OnCancel() {
    if (m_pCloseButton && m_pCloseButton->m_nButtonState == 2) return;
    if (m_pCloseButton) m_pCloseButton->OnLeaveWindow();
    if (KWindowManager::Exists())
        KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    else
        ShowWindow(eShow_Hide, 0);
}

void KOrvanDressUpDlg::OnRecoverDoll() {
    if (m_pRideActor) m_pRideActor->SetHide(1);
    m_adwTried[eTried_Riding] = 0;
    m_bReloadDoll = 1;
    m_Preview.m_nYaw = 0;
}

void KOrvanDressUpDlg::DisableRiding() {
    // A doll that was never loaded has no animation to set.
    if (KSkeletalMeshActor* doll = m_Preview.m_pDoll; doll && !m_bReloadDoll && doll->m_vecpMeshSection.Count() > 0)
        doll->SetDefaultMotion(KBasicString(u"W0ID01"), 0.0);
    if (m_pRideActor) m_pRideActor->SetHide(1);
    m_adwTried[eTried_Riding] = 0;
}

void KOrvanDressUpDlg::OnPlayerLookChanged() {
    DisableRiding();
    m_bReloadDoll = 1;
    UpdatePlayerDoll();
}

int32_t KOrvanDressUpDlg::LoadingPlayerDoll() {
    KPlayerBase* player = GameClientBridge::MainPlayer();
    const bool loaded = PlayerModelLoaded(player);
    if (!m_bReloadDoll) return loaded ? 1 : 0;
    if (!loaded) return 0;
    ClearTried();
    m_bReloadDoll = 0;
    m_bForceCamera = 1;
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    if (!doll) return 1;
    // The bare build: the player's body, face and hair, nothing worn.
    uint32_t skipped = 0;
    for (int32_t slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot)
        if (slot != kFaceAttach && slot != kHairAttach) skipped |= 1u << slot;
    player->CopyLookInto(doll, skipped);
    const uint8_t type = player->GetCharacterType();
    SPCAttrData look;
    const bool haveLook = CPlayerAttrManager::Exists() && CPlayerAttrManager::Instance()->GetSkelMeshData(type, look) == 0;
    for (int32_t i = 0; i < 2; ++i) {
        m_astrBareMesh[i] = KBasicString();
        m_astrBareMaterial[i] = KBasicString();
        if (i < doll->m_vecpMeshSection.Count() && doll->m_vecpMeshSection[i]) {
            KSkeletalMeshSection* section = doll->m_vecpMeshSection[i];
            m_astrBareMesh[i] = section->m_strSkelMeshResname;
            if (section->m_vecpSectionMaterialProp.Count() > 0 && section->m_vecpSectionMaterialProp[0])
                m_astrBareMaterial[i] = section->m_vecpSectionMaterialProp[0]->GetFullName();
        }
        const SITEMATTR* row = nullptr;
        const uint32_t item = i == 0 ? look.m_unUpperBodyItemID : look.m_unLowBodyItemID;
        if (!haveLook || !item || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(item, row) != 0 || !row)
            continue;
        CItemManager::GetItemResourceName_AutoRename(row, type, row->strResourceName1, m_astrBareMesh[i]);
        CItemManager::GetItemResourceName_AutoRenameMaterial(row, type, row->strResourceName2, m_astrBareMaterial[i]);
        SetDollSection(doll, i, m_astrBareMesh[i], m_astrBareMaterial[i]);
    }
    if (auto* hair = dynamic_cast<KMeshActor*>(doll->m_apAttachment[kHairAttach])) {
        const uint8_t* colour = player->GetHairColor();
        hair->m_bUseSectionColor = 1;
        hair->m_SectionColor = KColor(colour[0], colour[1], colour[2], colour[3]);
        hair->m_nSectionColorMode = 8;
    }
    SetDollHairForm(doll, u'A');
    doll->m_strDefaultMotion = u"W0ID01";
    doll->m_strPlayMotion = u"W0ID01";
    doll->DirectQueryResource();
    doll->RefreshMeshSectionEffectAttachment();
    doll->m_fCurKeyFrame = player->m_fCurKeyFrame;
    SetZoomInCamera(m_nCameraTarget);
    return 1;
}

void KOrvanDressUpDlg::UpdatePlayerDoll() {
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    const KPlayerBase* player = GameClientBridge::MainPlayer();
    if (!doll || !player || !CItemManager::Exists() || !LoadingPlayerDoll()) return;
    const uint8_t type = player->GetCharacterType();
    auto row = [](uint32_t id) -> const SITEMATTR* {
        const SITEMATTR* attr = nullptr;
        if (!id || CItemManager::Instance()->GetItemData(id, attr) != 0) return nullptr;
        return attr;
    };
    for (int32_t slot = 0; slot <= 7; ++slot) ReleaseDollAttachment(doll, slot);
    // Head gear: slot 0 (100, 103, 105), 1 (101, 104), 2 (102).
    for (int32_t slot = eTried_Head0; slot <= eTried_Head2; ++slot) {
        const SITEMATTR* attr = row(m_adwTried[size_t(slot)]);
        if (!attr) continue;
        KBasicString mesh, material;
        CItemManager::GetItemResourceName_AutoRename(attr, type, FirstName(attr->vecstrStatMesh1PkName), mesh);
        CItemManager::GetItemResourceName_AutoRenameMaterial(attr, type, FirstName(attr->strStatMeshMaterial1PkName),
                                                             material);
        AttachTried(doll, slot, mesh, material, 0, attr->unItemID);
    }
    if (const SITEMATTR* attr = row(m_adwTried[eTried_MainHand])) {
        if (attr->wClassify == 9)
            AttachTried(doll, 6, FirstName(attr->vecstrStatMesh2PkName), FirstName(attr->vecstrStatMeshMaterial2PkName), 0,
                        attr->unItemID);
        KActor* weapon = AttachTried(doll, 7, FirstName(attr->vecstrStatMesh1PkName),
                                     FirstName(attr->strStatMeshMaterial1PkName), 0, attr->unItemID);
        KPlayerBase::SpawnDollWeaponEffect(weapon, attr->unItemID, uint16_t(m_adwTried[eTried_MainMerge]));
    }
    if (const SITEMATTR* attr = row(m_adwTried[eTried_OffHand])) {
        const bool dagger = attr->wClassify == 1;
        KActor* offHand = AttachTried(doll, 6, FirstName(attr->vecstrStatMesh2PkName),
                                      FirstName(attr->vecstrStatMeshMaterial2PkName), 0, attr->unItemID);
        if (dagger) KPlayerBase::SpawnDollWeaponEffect(offHand, attr->unItemID, uint16_t(m_adwTried[eTried_OffMerge]));
    }
    if (const SITEMATTR* attr = row(m_adwTried[eTried_Cape])) {
        KBasicString mesh;
        CItemManager::GetItemResourceName_AutoRename(attr, type, FirstName(attr->vecstrStatMesh1PkName), mesh);
        AttachTried(doll, 3, mesh, FirstName(attr->strStatMeshMaterial1PkName), type, attr->unItemID);
    }
    for (int32_t i = 0; i < 2; ++i) {
        const SITEMATTR* attr = row(m_adwTried[size_t(i == 0 ? eTried_Upper : eTried_Lower)]);
        if (!attr) {
            SetDollSection(doll, i, m_astrBareMesh[i], m_astrBareMaterial[i]);
            continue;
        }
        KBasicString mesh, material;
        CItemManager::GetItemResourceName_AutoRename(attr, type, attr->strResourceName1, mesh);
        CItemManager::GetItemResourceName_AutoRenameMaterial(attr, type, attr->strResourceName2, material);
        SetDollSection(doll, i, mesh, material);
    }
    SetDollHairForm(doll, TriedHairForm(m_adwTried[eTried_Head0] | m_adwTried[eTried_Head1] | m_adwTried[eTried_Head2]));
    doll->DirectQueryResource();
    if (m_nZoomTarget >= 0) SetZoomInCamera(m_nZoomTarget);
    OnDirtyNotify();
}

KPoint KOrvanDressUpDlg::PlaceBeside(const SRect& root, bool rootIsMall, const SRect* lastOpen, int32_t ownWidth,
                                     int32_t ownHeight, int32_t screenWidth) {
    if (rootIsMall) return KPoint{root.x + root.width - ownWidth, root.y + (root.height - ownHeight) / 2};
    SRect base = root;
    if (lastOpen && lastOpen->x + lastOpen->width + ownWidth <= screenWidth) base = *lastOpen;
    int32_t x = screenWidth - ownWidth;
    if (base.x + base.width + ownWidth <= screenWidth)
        x = base.x + base.width;
    else if (base.x >= ownWidth)
        x = base.x - ownWidth;
    return KPoint{x, base.y};
}

void KOrvanDressUpDlg::PopupDialog(KWindowBase* caller) {
    if (!IsHidden()) return;
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    // A try-on without a caller window (an item link handed on without its
    // window) shows the room where it stands.
    if (caller && windows) {
        KWindowBase* root = caller->GetRootParentDialog();
        if (!root) root = caller;
        const uint16_t rootKind = windows->DialogKindOf(root);
        const SRect rootRect{root->m_nX, root->m_nY, root->m_nWidth, root->m_nHeight};
        SRect last;
        const SRect* lastOpen = nullptr;
        // The last dialog the player opened (the manager's shown queue).
        for (int32_t i = windows->m_vecLayoutQueue.Count() - 1; i >= 0 && !lastOpen; --i) {
            KDialogBase* dialog = windows->m_vecLayoutQueue[i];
            if (!dialog || dialog == this || dialog->IsHidden()) continue;
            last = SRect{dialog->m_nX, dialog->m_nY, dialog->m_nWidth, dialog->m_nHeight};
            lastOpen = &last;
        }
        const KPoint at = PlaceBeside(rootRect, rootKind == kMallKind || rootKind == kNewMallKind, lastOpen, m_nWidth,
                                      m_nHeight, windows->m_nScreenWidth);
        MoveTo(at.x, at.y, 0);
    }
    KWindowManager::LayerManager* layout = windows ? windows->GetCurrentLayout() : nullptr;
    if (layout && layout->IsLockActive())
        windows->LockDialog(kKind, 1, 1, 0);
    else if (windows && windows->GetDialog(kKind) == this)
        windows->ShowDialog(0x12, kKind, 0);
    else
        ShowWindow(eShow_Show, 0);
}

bool KOrvanDressUpDlg::HeadCameraFactor(int32_t characterType, float& factor) {
    static constexpr float kFactor[10] = {9.8f, 9.0f, 8.85f, 7.1f, 10.6f, 10.85f, 7.8f, 7.6f, 8.75f, 8.65f};
    if (characterType < 0 || characterType > 9) return false;
    factor = kFactor[characterType];
    return true;
}

KBasicString KOrvanDressUpDlg::BackgroundPicture(int32_t characterType) {
    switch (characterType) {
        case 0: case 1: case 8: case 9: return KBasicString(u"FITROOM.FITBG000");
        case 2: case 3: return KBasicString(u"FITROOM.FITBG001");
        case 4: case 5: return KBasicString(u"FITROOM.FITBG002");
        case 6: case 7: return KBasicString(u"FITROOM.FITBG003");
        default: return KBasicString();
    }
}

void KOrvanDressUpDlg::SetZoomInCamera(int32_t target) {
    if (target == m_nCameraTarget && !m_bForceCamera) return;
    m_nCameraTarget = target;
    const KPlayerBase* player = GameClientBridge::MainPlayer();
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    const float height = player && player->m_fPawnHeight > 0.0f ? player->m_fPawnHeight : 20.0f;
    const float scale = doll && doll->m_vScaleSize.z > 0.0f ? doll->m_vScaleSize.z : 1.0f;
    const float h = height / scale;
    // The collision box's x extent: a quarter of the height.
    const float xExtent = height / 4.0f / scale;
    KVector3 bone = doll ? doll->GetBonePosition(8) : KVector3{0.0f, 0.0f, 0.0f};
    if (bone.z <= 0.0f) bone = KVector3{0.0f, 0.0f, h * 0.9f};
    float eyeX = m_fHeadEyeX, eyeHeight = m_fHeadEyeHeight;
    if (target != 1) {
        eyeHeight = 1.6f * h;
        eyeX = -0.866f * h * (float(kTextureWidth) / float(kTextureHeight)) * 5.5f;
        m_fBodyEyeX = eyeX;
        m_fBodyEyeHeight = eyeHeight;
    }
    if (m_bForceCamera) {
        m_vEye = KVector3{eyeX, bone.y - 0.1f, eyeHeight};
        m_bForceCamera = 0;
        float factor = 0.0f;
        if (player && HeadCameraFactor(player->GetCharacterType(), factor)) m_fHeadEyeX = -xExtent * factor;
        m_fHeadEyeHeight = bone.z + 1.5f;
        m_fHeadEyeY = bone.y - 0.1f;
        if (target == 1) {
            eyeX = m_fHeadEyeX;
            eyeHeight = m_fHeadEyeHeight;
            m_vEye = KVector3{eyeX, m_fHeadEyeY, eyeHeight};
        }
    }
    m_vEye.x = eyeX;
    m_vEye.z = eyeHeight;
}

void KOrvanDressUpDlg::DynamicZoomInOut() {
    if (m_adwTried[eTried_Riding]) return;
    const float bodyOrHeadX = m_nCameraTarget == 1 ? m_fHeadEyeX : m_fBodyEyeX;
    const float bodyOrHeadZ = m_nCameraTarget == 1 ? m_fHeadEyeHeight : m_fBodyEyeHeight;
    KSkeletalMeshActor* doll = m_Preview.m_pDoll;
    KVector3 bone = doll ? doll->GetBonePosition(8) : KVector3{0.0f, 0.0f, 0.0f};
    m_vEye.x = bodyOrHeadX;
    m_vEye.z = bodyOrHeadZ;
    m_vEye.y = bone.y + 1.5f * std::sin(float(m_Preview.m_nYaw) / 65536.0f * 2.0f * 3.1415193f) - 1.0f;
}

void KOrvanDressUpDlg::RenderPlayerDoll(const KPoint& at) {
    KRenderInterface* renderer = g_KRenderInterface;
    KPlayerBase* player = GameClientBridge::MainPlayer();
    // The reload and the camera come first: they are the room's own work
    // whether or not a device draws.
    if (!player || !LoadingPlayerDoll() || !m_Preview.m_pDoll) return;
    DynamicZoomInOut();
    if (!renderer) return;
    m_Preview.m_pDoll->m_byAlphaLevel = player->m_byAlphaLevel;
    const KBasicString background = BackgroundPicture(player->GetCharacterType());
    const uint8_t alpha = GetAlphaLevel(0);
    m_Preview.RenderDoll(renderer, m_vEye, KVector3{0.0f, 0.0f, 0.0f}, kClearWord,
                         m_adwTried[eTried_Riding] ? m_pRideActor : nullptr, background.IsEmpty() ? nullptr : &background,
                         alpha);
    m_Preview.DrawTexture(renderer, kSourceX, kSourceY, kSourceWidth, kSourceHeight, float(at.x + kDestX),
                          float(at.y + kDestY), alpha);
}

void KOrvanDressUpDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    if (ClosingRuleHolds()) {
        OnCancel();
        return;
    }
    if (mode == 1) return KDialogBase::RenderWindow(origin, mode);
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    if (!m_bCacheValid) {
        StartCache();
        KColor white{255, 255, 255, 255};
        DrawBackPicInCache(white);
        EndCache();
    }
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        const KColor white{255, 255, 255, 255};
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(abs.x), float(abs.y),
                           float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
    }
    RenderPlayerDoll(abs);
    RenderChilds(abs, mode);
    K_GUARD_END(u"KOrvanDressUpDlg::RenderWindow")
}

void KOrvanDressUpDlg::TickWindow(KViewport* viewport, double elapsed) {
    if (IsHidden()) return;
    KPoint cursor{-1, -1};
    if (CInputManager::Exists())
        cursor = KPoint{int32_t(CInputManager::Instance()->m_ptCursor.x), int32_t(CInputManager::Instance()->m_ptCursor.y)};
    auto held = [&cursor](KButtonBase* button) {
        return button && button->m_nButtonState == 1 && button->MouseCursorInWindow(cursor.x, cursor.y);
    };
    m_Preview.TickTurn(held(m_pTurnForward), held(m_pTurnBackward));
    m_Preview.TickEffects(elapsed);
    if (m_pRideActor && !m_pRideActor->m_bHide) m_pRideActor->TickEmitter(elapsed);
    KDialogBase::TickWindow(viewport, elapsed);
}
