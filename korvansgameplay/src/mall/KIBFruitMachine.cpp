/*
 * Runs the lucky bar machines of the mall: a page of up to three, each with buttons, a result
 * board and an animated doll drawn through a texture. OnStartPlay sends the request and closes the
 * machine for further plays; UpdateFruitMachineItem takes the prize, fills the board and starts
 * the doll's motion. A hit event in that motion fades the board in, and the motion's end hands
 * over the prize and reopens play. The flag bNoLuckyPrize in the shop manager tells whether a
 * prize still waits, and the page's m_bReady whether a new play may start.
 */
#include "mall/KIBFruitMachine.h"

#include <tinyxml.h>

#include <string>

#include "actors/KSkeletalMeshSection.h"
#include "audio/KAudioManager.h"
#include "base/DollRender.h"
#include "base/ItemTableHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "mall/IBLuckyBarManager.h"
#include "mall/IBShopManager.h"
#include "mall/KIBCartTempPage.h"
#include "mall/KIBStuffListPage.h"
#include "mall/KOrvanIBShopDlg.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "scene/KLight.h"
#include "scene/KViewport.h"
#include "ui/KButtonBase.h"
#include "ui/KDialogBase.h"
#include "ui/KSimpleLabel.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KFruitMachineMeshActor, KSkeletalMeshActor, 0)
IMPLEMENT_KRUNTIME_CLASS(KIBFruitMachineItemBoard, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KIBFruitMachine, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KIBFruitMachinePage, KWindowBase, 0)

namespace {

constexpr uint16_t kMachineItemListDialog = 1289;

template <class... A>
void MachineLog(int32_t level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, 13, format, args...);
}

bool MachineNewMall() { return CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI); }

// The switch is read on each call, so the result follows the mall in use. It is null when that
// mall has no window, and the callers test for this.
KOrvanIBShopDlg* MachineWindow() {
    return KOrvanIBShopDlg::FindKind(MachineNewMall() ? KOrvanIBShopDlg_CN::kKind : KOrvanIBShopDlg::kKind);
}

KBasicString MachineString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

void MachineText(int32_t x, int32_t y, const KBasicString& text, const KColor& colour, int32_t size) {
    if (g_KRenderInterface && !text.IsEmpty()) g_KRenderInterface->DrawText(x, y, text.c_str(), &colour, 0, 0, size);
}

double MachineTextWidth(const KBasicString& text, int32_t size) {
    if (!g_KRenderInterface || text.IsEmpty()) return 0.0;
    return double(g_KRenderInterface->CalcTextWidth(text.c_str(), size, 0));
}

// Bars are numbered from 1 to 3, and other numbers give an empty title. In the base mall the text
// ids follow the bar: bar 1 uses 18030 and bar 3 uses 18032.
KBasicString BarTitle(int32_t bar) {
    if (bar < 1 || bar > 3) return KBasicString();
    if (MachineNewMall()) {
        KBasicString name;
        if (CIBLuckyBarManager::Exists()) CIBLuckyBarManager::Instance()->GetLuckyBarName(name, bar);
        return name;
    }
    return MachineString(uint32_t(18029 + bar));
}

}  // namespace

// ---- the doll ----------------------------------------------------------------------------------

void KFruitMachineMeshActor::class_PropertiesSetup() {}

// Called for a hit event inside a motion; types 0 and 1 both reveal the result. It acts on the
// page's current machine, the one last opened or folded, and does nothing without one. The Start
// button is enabled here, but OnStartPlay also tests m_bReady, so the button alone does not allow
// a play.
void KFruitMachineMeshActor::PHitEventFun(const KBasicString& motion, uint8_t type, int32_t index) {
    (void)motion;
    (void)index;
    K_GUARD_BEGIN
    if (type > 1) {
        MachineLog(LOG_ERROR, u"KFruitMachineMeshActor: a hit event of index %d in motion %s; only 0 and 1 are known, ignored\n",
                   int32_t(type), motion.c_str());
        return;
    }
    KIBFruitMachinePage* page = KIBFruitMachinePage::Find();
    KIBFruitMachine* machine = page ? page->m_pCurrent : nullptr;
    if (!machine) return;
    machine->ShowItemBoard(1);
    machine->RefreshButtonState(1);
    K_GUARD_END(u"KFruitMachineMeshActor::PHitEventFun")
}

// Chains the motions of one play: W0ID02 leads to W0ID03, and the end of W0ID03 hands over the
// prize and returns the doll to W0ID01. The end of any other motion is ignored.
void KFruitMachineMeshActor::PlayMotionEndingFun(int32_t event, const KBasicString& motion) {
    (void)event;
    K_GUARD_BEGIN
    if (motion == u"W0ID02") {
        SetPlayMotion(KBasicString(u"W0ID03"), 0.0, 0, 0.1f);
        return;
    }
    if (motion != u"W0ID03") return;
    CIBShopManager* mall = CIBShopManager::Instance();
    // The flag is 0 while a prize waits. If the player has already left the machine in the base
    // mall, OnEnterFruitMachine has handed the prize over and set the flag, and this block is
    // skipped.
    if (!mall->bNoLuckyPrize) {
        KOrvanIBShopDlg* window = MachineWindow();
        // Only the base mall has a holding area to fill; in the new mall the prize is just marked
        // as done.
        if (!MachineNewMall()) {
            if (KIBCartTempPage* held = KIBCartTempPage::Find()) {
                held->UpdateCartTempData(mall->m_LuckyPrize);
                held->RefreshCartTempData();
            }
        }
        mall->bNoLuckyPrize = 1;
        if (window) window->SetLuckyBarReady();
    }
    SetDefaultMotion(KBasicString(u"W0ID01"), 0.0);
    K_GUARD_END(u"KFruitMachineMeshActor::PlayMotionEndingFun")
}

// The name has the form package.object and is split at the dot. An empty name or NONE means
// silence and returns -1; otherwise the result is 0, even when no play function is set.
int KFruitMachineMeshActor::PlaySound(const KBasicString& name) {
    K_GUARD_BEGIN
    if (name == u"NONE" || name.IsEmpty()) return -1;
    KBasicString package, object;
    SplitStringAtToken(package, object, name, u".");
    if (s_pfnPlay2DSound) s_pfnPlay2DSound(package, object);
    return 0;
    K_GUARD_END(u"KFruitMachineMeshActor::PlaySound")
}

int KFruitMachineMeshActor::PlayThroughAudioManager(const KBasicString& package, const KBasicString& object) {
    K_GUARD_BEGIN
    if (KAudioManager::Exists())
        KAudioManager::Instance()->Play2DSound(nullptr, package, object, 1, nullptr, nullptr, 0.0, 0);
    return 0;
    K_GUARD_END(u"KFruitMachineMeshActor::PlayThroughAudioManager")
}

// ---- the result board -------------------------------------------------------------------------

void KIBFruitMachineItemBoard::class_PropertiesSetup() {}

// Child 0 is the item's picture and child 1 the label for the rest of a long name. Either may be
// null afterwards, and the other methods allow for that.
void KIBFruitMachineItemBoard::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    m_pItemPic = m_vecChild.Count() > 0 ? m_vecChild[0] : nullptr;
    m_pOverflow = m_vecChild.Count() > 1 ? dynamic_cast<KSimpleLabel*>(m_vecChild[1]) : nullptr;
    if (!m_pItemPic || !m_pOverflow)
        MachineLog(LOG_WARNING, u"KIBFruitMachineItemBoard: the layout gives no %s\n",
                   m_pItemPic ? u"overflow label" : u"item picture");
    if (m_pOverflow) m_pOverflow->SetTextAlphaWrite(1);
    K_GUARD_END(u"KIBFruitMachineItemBoard::InitWindow")
}

void KIBFruitMachineItemBoard::SetItemPic(const KBasicString& picture, uint8_t count, uint32_t itemId) {
    K_GUARD_BEGIN
    m_unItemID = itemId;
    if (!m_pItemPic) return;
    if (KOrvanIBShopDlg::s_pfnSetItemPicture) KOrvanIBShopDlg::s_pfnSetItemPicture(m_pItemPic, picture, count);
    if (KIBStuffListLine::s_pfnSetIconItemID) KIBStuffListLine::s_pfnSetIconItemID(m_pItemPic, itemId);
    K_GUARD_END(u"KIBFruitMachineItemBoard::SetItemPic")
}

// Runs the fade that ShowItemBoard starts: up to 255, then at once down to 0, where the board
// hides itself. Alpha is cut to its limits because a step may overshoot: from 250 a step of 10
// would give 260, which becomes 255.
void KIBFruitMachineItemBoard::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    // One step a frame, whatever the frame's length.
    if (m_bFadeIn) {
        m_nAlpha += kFadeStep;
        if (m_nAlpha >= 255) {
            m_nAlpha = 255;
            m_bFadeIn = 0;
            m_bFadeOut = 1;
        }
    } else if (m_bFadeOut) {
        m_nAlpha -= kFadeStep;
        if (m_nAlpha <= 0) {
            m_nAlpha = 0;
            m_bFadeIn = m_bFadeOut = 0;
            // A tip opened over the item's picture would otherwise stay on screen after the board
            // is gone.
            if (KWindowManager::Exists()) KWindowManager::Instance()->HideTip();
            ShowWindow(eShow_Hide, 0);
        }
    }
    KWindowBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KIBFruitMachineItemBoard::TickWindow")
}

void KIBFruitMachineItemBoard::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    // The board fades a step every frame without a dirty notice: drawn in
    // the direct drawing only, never into the dialog's cache, where a copy
    // at an old alpha would stay under the live one.
    if (mode == 1) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    const uint8_t alpha = uint8_t(m_nAlpha < 0 ? 0 : m_nAlpha > 255 ? 255 : m_nAlpha);
    if (g_KRenderInterface) {
        const KColor white{alpha, 255, 255, 255};
        g_KRenderInterface->DrawTile(KBasicString(u"SHOPBALL.MAL044"), 0.0f, 0.0f, float(x), float(y), float(m_nWidth),
                                     float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, 1);
    }
    const KColor black{alpha, 0, 0, 0};
    // The length is counted in UTF-16 units. A name up to kShortName stands on one line; a longer
    // one moves up 10 pixels and passes the rest to the overflow label. A name one unit too long
    // therefore leaves a single unit in the label.
    const std::u16string_view name = m_strItemName.View();
    if (name.size() <= size_t(kShortName)) {
        MachineText(x + 98, y + 42, m_strItemName, black, 14);
        if (m_pOverflow) m_pOverflow->m_bHidden = 1;
    } else {
        MachineText(x + 98, y + 32, KBasicString(std::u16string(name.substr(0, kShortName)).c_str()), black, 14);
        if (m_pOverflow) {
            // Set only when it changes: each new text sends a dirty notice.
            const KBasicString rest(std::u16string(name.substr(kShortName, 4096)).c_str());
            if (!m_pOverflow->m_pText || m_pOverflow->m_pText->m_strOriginal != rest) m_pOverflow->SetText(rest);
            m_pOverflow->m_byAlphaMode = 2;
            m_pOverflow->m_byAlphaLevel = alpha;
            m_pOverflow->m_bHidden = 0;
        }
    }
    // Picture and overflow label wait until the board has reached kChildAlpha, and they vanish
    // again below it while the board fades out.
    if (m_nAlpha >= kChildAlpha) RenderChilds(KPoint{origin.x + m_nX, origin.y + m_nY}, mode);
    K_GUARD_END(u"KIBFruitMachineItemBoard::RenderWindow")
}

// Answers only for the item's picture, returning 0 with a tip and 1 without.
int KIBFruitMachineItemBoard::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                           int32_t* direction, int32_t) {
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (!hovered || hovered != m_pItemPic || !m_unItemID || !KOrvanIBShopDlg::s_pfnItemTip) return 1;
    const bool compare = CTipManager::Exists() && CTipManager::Instance()->IsQueryingTip2();
    // The comparison tip has its own buffer, so asking for it leaves the first tip's data intact.
    // The text is copied because the caller keeps a pointer to the buffer.
    KFormattedTextData& buffer = compare ? m_CompareTipData : m_TipData;
    buffer.Clear();
    KFormattedTextData* tip = KOrvanIBShopDlg::s_pfnItemTip(m_unItemID, compare);
    if (!tip) return 1;
    buffer = *tip;
    if (data) *data = &buffer;
    return 0;
    K_GUARD_END(u"KIBFruitMachineItemBoard::QueryTipData")
}

void KIBFruitMachineItemBoard::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    out.PushBack(m_strItemName);
    K_GUARD_END(u"KIBFruitMachineItemBoard::GetDrawnTexts")
}

// ---- the machine --------------------------------------------------------------------------------

void KIBFruitMachine::class_PropertiesSetup() {}

// The layout's Type attribute gives the bar number. If it is missing or not an integer, m_nBar
// keeps its value. The range is not tested here, so code that uses the number as an index or text
// id tests for 1 to 3 itself.
int KIBFruitMachine::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    const int result = KWindowBase::XMLSetProperties(element);
    int value = 0;
    if (element && element->QueryIntAttribute("Type", &value) == TIXML_SUCCESS) m_nBar = value;
    return result;
    K_GUARD_END(u"KIBFruitMachine::XMLSetProperties")
}

// Null when the parent is not a machine page; RefreshShowPage then falls back to the saved size.
KIBFruitMachinePage* KIBFruitMachine::Page() const { return dynamic_cast<KIBFruitMachinePage*>(m_pParent); }

void KIBFruitMachine::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // Place and size of the folded state. Opening the machine overwrites the live values, and
    // RefreshShowPage(0) restores them from here.
    m_nSavedX = m_nX;
    m_nSavedY = m_nY;
    m_nSavedWidth = m_nWidth;
    m_nSavedHeight = m_nHeight;
    // The order of these calls is the order of the children in the layout: tile, start, back, one
    // untyped child, cost label, board. A change in either must be made in both.
    SWindowChildCursor children{this};
    m_pTileBtn = children.Take<KButtonBase>();
    m_pStartBtn = children.Take<KButtonBase>();
    m_pBackBtn = children.Take<KButtonBase>();
    m_pChild3 = children.Next();
    m_pCostLabel = children.Take<KSimpleLabel>();
    m_pBoard = children.Take<KIBFruitMachineItemBoard>();
    if (!m_pTileBtn || !m_pStartBtn || !m_pBackBtn || !m_pCostLabel || !m_pBoard)
        MachineLog(LOG_WARNING, u"KIBFruitMachine: the layout of bar %d lacks children (%d given of 6)\n", m_nBar,
                   m_vecChild.Count());
    // Tile and back button share one handler because it toggles: the tile opens the machine, the
    // back button folds it.
    BindClick(m_pTileBtn, [this] { KIBCartTempPage::OnEnterFruitMachine(this); });
    BindClick(m_pBackBtn, [this] { KIBCartTempPage::OnEnterFruitMachine(this); });
    BindClick(m_pStartBtn, [this] { OnStartPlay(); });
    if (m_pTileBtn && KOrvanIBShopDlg::s_pfnEffectPicture && m_nBar >= 1 && m_nBar <= 3) {
        // Each bar has two pictures in a row: bar 1 uses 13 and 14, bar 2 uses 15 and 16, bar 3
        // uses 17 and 18. The first serves the button states 0, 2 and 1, the second state 3.
        const int32_t first = 13 + 2 * (m_nBar - 1);
        KBasicString picture;
        if (KOrvanIBShopDlg::s_pfnEffectPicture(KOrvanIBShopDlg_CN::kKind, first, picture))
            for (int32_t state : {0, 2, 1}) m_pTileBtn->SetPic(state, picture);
        if (KOrvanIBShopDlg::s_pfnEffectPicture(KOrvanIBShopDlg_CN::kKind, first + 1, picture))
            m_pTileBtn->SetPic(3, picture);
    }
    CreateNPCDoll();
    K_GUARD_END(u"KIBFruitMachine::InitWindow")
}

// Each part is created only if it is missing, so a repeated call neither replaces nor leaks one.
// The doll gets an empty mesh section here; LoadNPCDoll fills in the resource names when the
// machine opens.
void KIBFruitMachine::CreateNPCDoll() {
    K_GUARD_BEGIN
    if (!m_pRenderTexture) {
        m_pRenderTexture = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
        if (m_pRenderTexture) m_pRenderTexture->Initial(kTargetWidth, kTargetHeight);
    }
    if (!m_pDoll) {
        m_pDoll = static_cast<KFruitMachineMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KFruitMachineMeshActor)));
        if (m_pDoll) {
            m_pDoll->m_pOwner = this;
            m_pDoll->SetPosition(KVector3{0.0f, 0.0f, 0.0f});
            // This place and turn are only the starting values, since RenderNPCDoll sets both
            // again before each draw.
            m_pDoll->SetRotation(KRotation{0, 0, 0x4000});
            m_pDoll->SetupProperties();
            m_pDoll->InitProperties();
            if (auto* section =
                    static_cast<KSkeletalMeshSection*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshSection)))) {
                // Two materials are needed: LoadNPCDoll gives slot 0 the same one for every bar
                // and slot 1 the one of the bar.
                for (int32_t i = 0; i < 2; ++i)
                    if (auto* material = static_cast<KSkelMaterialProperity*>(
                            KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity))))
                        section->m_vecpSectionMaterialProp.PushBack(material);
                m_pDoll->m_vecpMeshSection.PushBack(section);
            }
        }
    }
    if (m_vecpLight.IsEmpty())
        if (auto* sun = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KSunLight)))) {
            sun->SetupProperties();
            sun->InitProperties();
            m_vecpLight.PushBack(sun);
        }
    if (!m_pCamera) m_pCamera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
    K_GUARD_END(u"KIBFruitMachine::CreateNPCDoll")
}

// Picks the animation and the second material. Region 6 has its own table: bar 2 gives
// SYSTEM03.UIA005 there and SYSTEM01.UIA002 elsewhere, with the material SYSTEM01.UIT003 in both.
// A bar outside 1 to 3 returns false and leaves the outputs as they were.
bool KIBFruitMachine::DollResources(int32_t bar, int32_t region, KBasicString& animation, KBasicString& material) {
    K_GUARD_BEGIN
    static const char16_t* const kRegion6[3][2] = {{u"SYSTEM03.UIA004", u"SYSTEM01.UIT002"},
                                                   {u"SYSTEM03.UIA005", u"SYSTEM01.UIT003"},
                                                   {u"SYSTEM03.UIA006", u"SYSTEM03.UIT004TK"}};
    static const char16_t* const kOther[3][2] = {{u"SYSTEM01.UIA001", u"SYSTEM01.UIT002"},
                                                 {u"SYSTEM01.UIA002", u"SYSTEM01.UIT003"},
                                                 {u"SYSTEM01.UIA003", u"SYSTEM01.UIT004"}};
    if (bar < 1 || bar > 3) return false;
    const auto& row = region == 6 ? kRegion6[bar - 1] : kOther[bar - 1];
    animation = row[0];
    material = row[1];
    return true;
    K_GUARD_END(u"KIBFruitMachine::DollResources")
}

// Runs each time the machine opens. The resource names and the default motion are set before
// DirectQueryResource and RestoreAnimation are called, so a new name belongs above those two
// calls.
void KIBFruitMachine::LoadNPCDoll() {
    K_GUARD_BEGIN
    KBasicString animation, material;
    const int32_t region = KSystemConfig::LoadedRegionNo();
    if (!m_pDoll || !DollResources(m_nBar, region, animation, material)) return;
    if (m_pDoll->m_pAnimResName) m_pDoll->m_pAnimResName->SetFullPkgName(animation);
    if (!m_pDoll->m_vecpMeshSection.IsEmpty()) {
        KSkeletalMeshSection* section = m_pDoll->m_vecpMeshSection[0];
        section->m_strSkelMeshResname = u"SYSTEM01.UIM001";
        if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->SetFullPkgName(u"SYSTEM01.UIM001");
        if (section->m_vecpSectionMaterialProp.Count() > 0)
            section->m_vecpSectionMaterialProp[0]->SetFullPkgName(u"SYSTEM01.UIT001");
        if (section->m_vecpSectionMaterialProp.Count() > 1)
            section->m_vecpSectionMaterialProp[1]->SetFullPkgName(material);
    }
    m_pDoll->SetDefaultMotion(KBasicString(u"W0ID01"), 0.0);
    m_pDoll->DirectQueryResource();
    m_pDoll->RestoreAnimation();
    OnDirtyNotify();
    K_GUARD_END(u"KIBFruitMachine::LoadNPCDoll")
}

// Switches between the two states. Open, the machine fills the page from its corner and shows
// title, cost, Start and back button; folded, it returns to its saved frame with the tile. The
// doll is loaded on opening and stopped on folding.
void KIBFruitMachine::RefreshShowPage(int32_t expand) {
    K_GUARD_BEGIN
    KIBFruitMachinePage* page = Page();
    if (expand) {
        const int32_t width = page ? page->m_nWidth : m_nSavedWidth, height = page ? page->m_nHeight : m_nSavedHeight;
        m_nX = 0;
        m_nY = 0;
        m_nWidth = width;
        m_nHeight = height;
        m_strTitle = BarTitle(m_nBar);
        m_strCost = KBasicString();
        if (m_nBar >= 1 && m_nBar <= 3) {
            // The new mall puts the bar's cost into the format text 18065. The base mall has a
            // finished text per bar: bar 1 uses 18033 and bar 3 uses 18035, right after the
            // titles.
            if (MachineNewMall()) {
                const uint16_t cost = CIBLuckyBarManager::Exists() ? CIBLuckyBarManager::Instance()->GetLuckyBarCost(m_nBar) : 0;
                m_strCost.sprintf(MachineString(18065).c_str(), int32_t(cost));
            } else {
                m_strCost = MachineString(uint32_t(18032 + m_nBar));
            }
        }
    } else {
        m_nX = m_nSavedX;
        m_nY = m_nSavedY;
        m_nWidth = m_nSavedWidth;
        m_nHeight = m_nSavedHeight;
        m_strTitle = BarTitle(m_nBar);
        m_strCost = KBasicString();
        // The measured width as it comes, halved before the whole is cut to
        // an integer: a width cut first would move an even-pixel title with
        // a fraction one pixel right.
        m_nTitleX = int32_t(double(m_nSavedWidth) / 2.0 + 10.0 - MachineTextWidth(m_strTitle, 18) / 2.0);
    }
    // RenderWindow reads these flags to choose the layout and to decide whether the doll is drawn.
    m_bExpanded = m_bDollShown = expand ? 1 : 0;
    auto show = [](KWindowBase* w, bool on) {
        if (w) w->ShowWindow(on ? eShow_Show : eShow_Hide, 0);
    };
    show(m_pBoard, !expand);
    show(m_pTileBtn, !expand);
    show(m_pStartBtn, expand != 0);
    show(m_pBackBtn, expand != 0);
    if (expand) {
        LoadNPCDoll();
    } else {
        StopFruitMachine();
    }
    RefreshButtonState(expand);
    OnDirtyNotify();
    K_GUARD_END(u"KIBFruitMachine::RefreshShowPage")
}

// Puts the doll back into its default motion at once. A prize that waits for the end of the motion
// stays waiting, with bNoLuckyPrize unchanged, so a caller that stops a running play has to see to
// the prize itself.
void KIBFruitMachine::StopFruitMachine() {
    K_GUARD_BEGIN
    if (!m_pDoll) return;
    // The one-shot motion ends without its end notice: no delivery here.
    m_pDoll->m_nMotionState = 0;
    m_pDoll->m_strPlayMotion = m_pDoll->m_strDefaultMotion;
    m_pDoll->ResetPlayMotionPhase();
    // The spin's effects go with it: a stop before the next play (or the
    // mall's refresh of its prize data) leaves no sparks of the last spin.
    m_pDoll->EraseAllEmitter(1);
    K_GUARD_END(u"KIBFruitMachine::StopFruitMachine")
}

void KIBFruitMachine::RefreshButtonState(int32_t enable) {
    K_GUARD_BEGIN
    if (m_pStartBtn) m_pStartBtn->SetButtonDefaultState(enable ? eButtonState_Normal : eButtonState_Disabled);
    K_GUARD_END(u"KIBFruitMachine::RefreshButtonState")
}

// Both directions start from alpha 0 and cancel a running fade, so showing the board twice
// restarts the fade and does not continue it. After the fade TickWindow hides the board without a
// further call.
void KIBFruitMachine::ShowItemBoard(int32_t show) {
    K_GUARD_BEGIN
    if (!m_pBoard) return;
    if (show) {
        m_pBoard->ShowWindow(eShow_Show, 0);
        m_pBoard->m_bFadeIn = 1;
    } else {
        m_pBoard->ShowWindow(eShow_Hide, 0);
        m_pBoard->m_bFadeIn = 0;
    }
    m_pBoard->m_bFadeOut = 0;
    m_pBoard->m_nAlpha = 0;
    K_GUARD_END(u"KIBFruitMachine::ShowItemBoard")
}

// SendGameMessage reports success as 0, which is turned into 1 here. Without a lucky bar manager
// the checksum is sent as 0.
int KIBFruitMachine::C2SPlayLuckyBarReq() {
    K_GUARD_BEGIN
    CIBShopManager* mall = CIBShopManager::Instance();
    SIBPlayLuckyBarRequest request;
    request.byBar = uint8_t(m_nBar);
    request.SetSessionKey(mall->SessionKey);
    request.qwCheckSum = CIBLuckyBarManager::Exists() ? CIBLuckyBarManager::Instance()->GetNewLuckyBarCheckSum(m_nBar) : 0;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, eMainFuncType_IBShop, eIBShopCmd_PlayLuckyBar);
    request.Write(message);
    return SendGameMessage(message, false) == 0 ? 1 : 0;
    K_GUARD_END(u"KIBFruitMachine::C2SPlayLuckyBarReq")
}

// Each test returns before anything is sent or changed: blocked purchases, a full backpack, a play
// still running or a bad bar number. The first two tell the player why.
void KIBFruitMachine::OnStartPlay() {
    K_GUARD_BEGIN
    KOrvanIBShopDlg* window = MachineWindow();
    KIBFruitMachinePage* page = Page();
    if (!window || !page) return;
    if (window->m_bPurchasesBlocked) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18046);
        return;
    }
    if (MachineNewMall()) {
        // Tested in the new mall only; in the base mall the prize goes to the holding area. If the
        // function is not set, the count is -1 and is treated as a full backpack.
        const int32_t free = s_pfnFreeBackpackSlots ? s_pfnFreeBackpackSlots() : -1;
        if (free < 1) {
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18008);
            return;
        }
    }
    if (!page->m_bReady || m_nBar < 1 || m_nBar > 3) return;
    C2SPlayLuckyBarReq();
    if (MachineNewMall()) StopFruitMachine();
    // Both ready flags fall together with the button, so a second click before the result sends
    // nothing. The board is hidden because it may still be fading with the last prize.
    window->m_bLuckyBarReady = 0;
    page->m_bReady = 0;
    RefreshButtonState(0);
    ShowItemBoard(0);
    K_GUARD_END(u"KIBFruitMachine::OnStartPlay")
}

// Receives the result of a play. The board is filled before the motion starts but stays hidden,
// because the hit event in W0ID02 is what shows it.
void KIBFruitMachine::UpdateFruitMachineItem(const SIBCartTempData& prize) {
    K_GUARD_BEGIN
    SItemTableHooks::SItemMallLook look;
    if (!SItemTableHooks::MallLook(prize.unItemID, look)) {
        MachineLog(LOG_ERROR, u"KIBFruitMachine: the prize of bar %d is item %u, which the item tables lack; nothing plays\n",
                   m_nBar, prize.unItemID);
        // Without the motion there is no end notice to finish the play, so this branch does it: it
        // marks the prize as done, refreshes the mall, sets the ready state and opens Start again.
        CIBShopManager::Instance()->bNoLuckyPrize = 1;
        if (KOrvanIBShopDlg* window = MachineWindow()) {
            window->RefreshShowPage(MachineNewMall() ? 4 : 1, 1, 0);
            window->SetLuckyBarReady();
        }
        RefreshButtonState(1);
        return;
    }
    if (m_pBoard) {
        m_pBoard->SetItemPic(look.strIcon, prize.byCount, prize.unItemID);
        m_pBoard->m_strItemName = look.strName;
    }
    if (m_pDoll) m_pDoll->SetPlayMotion(0, KBasicString(u"W0ID02"), 0.0, 0, 0.1f);
    K_GUARD_END(u"KIBFruitMachine::UpdateFruitMachineItem")
}

// The doll belongs to no level that would tick it, so the machine moves the doll, its attachments
// and its effects forward itself. This also runs while the machine is folded.
void KIBFruitMachine::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    KWindowBase::TickWindow(viewport, elapsed);
    if (m_pDoll) {
        m_pDoll->Tick(elapsed);
        for (KActor* attached : m_pDoll->m_apAttachment)
            if (attached) attached->Tick(elapsed);
        m_pDoll->TickEmitter(elapsed);
    }
    K_GUARD_END(u"KIBFruitMachine::TickWindow")
}

// Draws the doll in two steps: first into the machine's own texture, then that texture as a tile
// on the window.
void KIBFruitMachine::RenderNPCDoll(const KPoint& at) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!m_pDoll || !m_pRenderTexture || !renderer) return;
    // The matrix depends on constants only, so it is built once and kept.
    if (!m_bProjectionBuilt) {
        m_matProjection = KPerspectiveFovLHMatrix(kFieldOfView, float(kTargetWidth), float(kTargetHeight), 1.0f, 11000.0f);
        m_bProjectionBuilt = 1;
    }
    m_pDoll->m_Pos = KVector3{0.0f, -8.0f, 0.0f};
    m_pDoll->m_Rot = KRotation{0, 0, kDollYaw};
    // The doll lives in no level: its frame and its world matrix (which the
    // skinning and the attachments use) are built here from the draw's
    // place and turn, not left from the last tick.
    m_pDoll->RebuildActorCoords();
    m_pDoll->ComputeCurrentWorldMatrix();
    // The camera stands 200 units from the doll on the x axis. Eye and target are both at height
    // 10, so the view is level, with z pointing up.
    const KVector3 eye{-200.0f, 0.0f, 10.0f}, lookAt{0.0f, 0.0f, 10.0f}, up{0.0f, 0.0f, 1.0f};
    const KMatrix view = KLookAtLHMatrix(eye, lookAt, up);
    if (m_pCamera) m_pCamera->SetCamera(eye, lookAt, up);
    const KColor clear{2, 150, 150, 150};
    m_pDoll->m_byAlphaLevel = m_byDollAlpha;
    // Counts only the renders that succeeded. The tile below is drawn either way and shows what
    // the texture holds.
    if (RenderDollToTexture(renderer, m_pRenderTexture, m_pDoll, view, m_matProjection, m_vecpLight, nullptr, &clear))
        ++m_nDollRenders;
    const KColor tint{254, 255, 255, 255};
    renderer->DrawTile(static_cast<KTexture*>(m_pRenderTexture), 0.0f, 0.0f, float(at.x + kDrawX), float(at.y + kDrawY),
                       float(kTargetWidth), float(kTargetHeight), 1.0f, 1.0f, 0, &tint, 0, 0, 1);
    K_GUARD_END(u"KIBFruitMachine::RenderNPCDoll")
}

void KIBFruitMachine::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const KPoint at{origin.x + m_nX, origin.y + m_nY};
    const uint8_t alpha = GetAlphaLevel(0);
    // The doll's texture pass switches the render target: never inside the
    // dialog's cache pass (mode 1), only in the direct drawing.
    if (m_bDollShown && mode == 0) RenderNPCDoll(at);
    // The titles are drawn once, in the direct drawing (not into the cache).
    if (m_bExpanded) {
        if (mode == 0) MachineText(at.x + 119, at.y + 24, m_strTitle, KColor{alpha, 255, 222, 161}, 20);
        if (m_pCostLabel) {
            // Set only when it changes: each new text sends a dirty notice,
            // which every frame would rebuild the dialog's cache every frame.
            if (!m_pCostLabel->m_pText || m_pCostLabel->m_pText->m_strOriginal != m_strCost) m_pCostLabel->SetText(m_strCost);
            m_pCostLabel->m_bHidden = 0;
        }
    } else {
        // The folded size is set again at each draw, so a size changed from elsewhere does not
        // last.
        m_nWidth = m_nSavedWidth;
        m_nHeight = m_nSavedHeight;
        if (m_pCostLabel) m_pCostLabel->m_bHidden = 1;
    }
    RenderChilds(KPoint{origin.x + m_nX, origin.y + m_nY}, mode);
    // Drawn after the children so that the tile button does not cover the title.
    if (!m_bExpanded && mode == 0)
        MachineText(at.x + m_nTitleX, at.y + 20, m_strTitle, KColor{alpha, 255, 255, 255}, 18);
    K_GUARD_END(u"KIBFruitMachine::RenderWindow")
}

// Shows cursor 2 over the Start button of an open machine and cursor 0 elsewhere on it. The right
// and lower edges do not count: a button at x 100 with width 50 covers 100 to 149. A folded
// machine leaves the cursor alone.
int KIBFruitMachine::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    if (m_bExpanded && g_pActiveViewport && m_pStartBtn) {
        const int32_t x = origin.x + m_nX + m_pStartBtn->m_nX, y = origin.y + m_nY + m_pStartBtn->m_nY;
        const bool inside = cursor.x >= x && cursor.x < x + m_pStartBtn->m_nWidth && cursor.y >= y &&
                            cursor.y < y + m_pStartBtn->m_nHeight;
        g_pActiveViewport->SetCursorType(inside ? 2 : 0);
    }
    return KWindowBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KIBFruitMachine::OnMouseMove")
}

// Passes the machine and the cursor to the function that lists the items to be won, provided that
// function and its dialog both exist. The base class gets the click in any case.
int KIBFruitMachine::OnRButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (s_pfnShowCanObtainItemData && KWindowManager::Exists())
        if (auto* list = KWindowManager::Instance()->GetDialog(kMachineItemListDialog))
            s_pfnShowCanObtainItemData(list, this, cursor);
    return KWindowBase::OnRButtonUp(origin, cursor);
    K_GUARD_END(u"KIBFruitMachine::OnRButtonUp")
}

void KIBFruitMachine::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    out.PushBack(m_strTitle);
    if (m_bExpanded) out.PushBack(m_strCost);
    K_GUARD_END(u"KIBFruitMachine::GetDrawnTexts")
}

// Releases what CreateNPCDoll made. Each object is tested with IsDestroyed and each pointer is
// cleared afterwards, so a second call finds nothing to destroy twice. The base class comes last,
// after the machine's own objects.
void KIBFruitMachine::Destroy() {
    K_GUARD_BEGIN
    if (m_pCamera && !m_pCamera->IsDestroyed()) m_pCamera->Destroy();
    m_pCamera = nullptr;
    // Each mesh section of the doll with its materials, then the doll (which
    // skips what is already destroyed).
    if (m_pDoll && !m_pDoll->IsDestroyed()) {
        for (int32_t i = 0; i < m_pDoll->m_vecpMeshSection.Count(); ++i) {
            KSkeletalMeshSection* section = m_pDoll->m_vecpMeshSection[i];
            if (section && !section->IsDestroyed()) section->Destroy();
        }
        m_pDoll->Destroy();
    }
    m_pDoll = nullptr;
    for (int32_t i = m_vecpLight.Count() - 1; i >= 0; --i)
        if (m_vecpLight[i] && !m_vecpLight[i]->IsDestroyed()) m_vecpLight[i]->Destroy();
    m_vecpLight.Resize(0);
    if (m_pRenderTexture && !m_pRenderTexture->IsDestroyed()) m_pRenderTexture->Destroy();
    m_pRenderTexture = nullptr;
    KWindowBase::Destroy();
    K_GUARD_END(u"KIBFruitMachine::Destroy")
}

// ---- the page ---------------------------------------------------------------------------------------

void KIBFruitMachinePage::class_PropertiesSetup() {}

// Null when the mall window is not found or its lucky bar page has another type.
KIBFruitMachinePage* KIBFruitMachinePage::Find() {
    K_GUARD_BEGIN
    KOrvanIBShopDlg* window = MachineWindow();
    return window ? dynamic_cast<KIBFruitMachinePage*>(window->m_pLuckyBarPage) : nullptr;
    K_GUARD_END(u"KIBFruitMachinePage::Find")
}

// The layout must list one other child first and then the machines in bar order, because
// InitFruitMachineLayout takes entry i of m_apMachine as bar i + 1.
void KIBFruitMachinePage::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    SWindowChildCursor children{this};
    m_pChild0 = children.Next();
    int32_t machines = 0;
    for (KIBFruitMachine*& machine : m_apMachine)
        if ((machine = children.Take<KIBFruitMachine>())) ++machines;
    if (machines < kMachines) MachineLog(LOG_WARNING, u"KIBFruitMachinePage: the layout gives %d machines of 3\n", machines);
    InitFruitMachineLayout();
    K_GUARD_END(u"KIBFruitMachinePage::InitWindow")
}

// Places the offered machines side by side without gaps. The first pass only counts, because the
// count chooses the row of positions: with bars 1 and 3 offered the row is 80, 340, so bar 1 goes
// to 80 and bar 3 to 340.
void KIBFruitMachinePage::InitFruitMachineLayout() {
    K_GUARD_BEGIN
    bool offered[kMachines] = {};
    int32_t count = 0;
    for (int32_t bar = 1; bar <= kMachines; ++bar) {
        // The new mall asks the lucky bar manager, and without one no bar is offered. The base
        // mall has one switch per bar, numbered in a row from FO_ENABLEFRUITMACHINE1.
        if (MachineNewMall())
            offered[bar - 1] = CIBLuckyBarManager::Exists() && CIBLuckyBarManager::Instance()->IsBarOffered(bar);
        else
            offered[bar - 1] = CSysFunctionManager::IsSwitchOn(FO_ENABLEFRUITMACHINE1 + bar - 1);
        if (offered[bar - 1]) ++count;
    }
    static const int32_t kLefts[3][3] = {{213, 0, 0}, {80, 340, 0}, {3, 213, 423}};
    int32_t next = 0;
    for (int32_t i = 0; i < kMachines; ++i) {
        KIBFruitMachine* machine = m_apMachine[i];
        if (!machine) continue;
        if (offered[i]) {
            // This runs only for an offered machine, so count is at least 1 here and the row index
            // cannot be negative. A missing machine uses up no position.
            const int32_t left = kLefts[count - 1][next++];
            machine->MoveToX(left, 0);
            // The saved place must follow the move, or the next RefreshShowPage(0) would put the
            // machine back where the layout file had it.
            machine->m_nSavedX = left;
            machine->m_bOffered = 1;
        } else {
            machine->m_bOffered = 0;
        }
    }
    K_GUARD_END(u"KIBFruitMachinePage::InitFruitMachineLayout")
}

// Folds all machines, which also stops their dolls, and then allows a play again.
void KIBFruitMachinePage::RefreshShowPage() {
    K_GUARD_BEGIN
    for (KIBFruitMachine* machine : m_apMachine)
        if (machine) machine->RefreshShowPage(0);
    m_bReady = 1;
    K_GUARD_END(u"KIBFruitMachinePage::RefreshShowPage")
}

void KIBFruitMachinePage::StopFruitMachine() {
    K_GUARD_BEGIN
    for (KIBFruitMachine* machine : m_apMachine)
        if (machine) machine->StopFruitMachine();
    K_GUARD_END(u"KIBFruitMachinePage::StopFruitMachine")
}

// Decides on each draw which machines are visible, from m_bOffered and m_bExpanded. One that is
// not offered stays hidden, and an open one has the page to itself.
void KIBFruitMachinePage::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KColor white{255, 255, 255, 255};
    // At the page's corner: the back picture adds the page's own place to
    // the parent's origin it is given. Drawn into the window's cache once:
    // the live pass over the cache would cover the cached machines.
    if (!(mode == 0 && m_bCached)) DrawCacheBackPic(float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    if (m_pChild0) m_pChild0->m_bHidden = 0;
    for (KIBFruitMachine* machine : m_apMachine) {
        if (!machine) continue;
        if (!machine->m_bOffered) {
            machine->m_bHidden = 1;
        } else if (machine->m_bExpanded) {
            // Hides machines already made visible by this loop and the open one too, so the open
            // one is shown again right after. The break keeps later machines from making
            // themselves visible.
            for (KIBFruitMachine* other : m_apMachine)
                if (other) other->m_bHidden = 1;
            machine->m_bHidden = 0;
            if (m_pChild0) m_pChild0->m_bHidden = 1;
            break;
        } else {
            machine->m_bHidden = 0;
        }
    }
    RenderChilds(KPoint{origin.x + m_nX, origin.y + m_nY}, mode);
    K_GUARD_END(u"KIBFruitMachinePage::RenderWindow")
}
