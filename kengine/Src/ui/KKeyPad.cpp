#include "ui/KKeyPad.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "ui/KButton.h"
#include "ui/KEdit.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KKeyPadBase, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KKeyPad, KKeyPadBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KKeyPad_TR, KKeyPad, 0)

namespace {

constexpr int kKeyPadLogCategory = 13;
constexpr int32_t kKeyPadKeySize = 24;
constexpr int32_t kKeyPadBackSpaceWidth = 49;
constexpr char16_t kKeyPadQwerty[] = u"QWERTYUIOPASDFGHJKLZXCVBNM";

KBasicString KeyPadPicture(int32_t number, const char16_t* suffix) {
    KBasicString name;
    name.sprintf(u"NCREATE.CRE%03d%s", number, suffix);
    return name;
}

KEdit* KeyPadEditOf(KWindowBase* window) {
    if (!window || window->GetWindowKind() != eWindowKind_Edit || !window->IsKindOf(KRUNTIME_CLASS(KEdit)))
        return nullptr;
    return static_cast<KEdit*>(window);
}

}  // namespace

// ---- KKeyPadBase -----------------------------------------------------------

void KKeyPadBase::class_PropertiesSetup() {}

void KKeyPadBase::Destroy() {
    for (KButton*& key : m_apDigitKey) key = nullptr;
    for (KButton*& key : m_apLetterKey) key = nullptr;
    m_pBackSpaceKey = nullptr;
    if (KEdit* edit = KeyPadEditOf(m_pOwner)) edit->SetKeyPadCursor(0);
    m_pOwner = nullptr;
    KDialogBase::Destroy();
}

void KKeyPadBase::InitWindow() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kDigitKeys; ++i)
        if (m_apDigitKey[i]) m_apDigitKey[i]->m_nParam = int32_t(uint32_t(i) << 16) + eKey_Digit;
    for (int32_t i = 0; i < kMaxLetterKeys; ++i)
        if (m_apLetterKey[i]) m_apLetterKey[i]->m_nParam = int32_t(uint32_t(i) << 16) + eKey_Letter;
    if (m_pBackSpaceKey) m_pBackSpaceKey->m_nParam = eKey_BackSpace;
    SetDefaultNumberSequence();
    K_GUARD_END(u"KKeyPadBase::InitWindow")
}

void KKeyPadBase::RenderWindow(const KPoint& origin, int32_t mode) {
    if (m_bHidden) return;
    KDialogBase::RenderWindow(origin, mode);
}

int KKeyPadBase::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown)
        m_bTyped = 0;
    else if (KEdit* edit = KeyPadEditOf(m_pOwner))
        edit->SetKeyPadCursor(0);
    return result;
    K_GUARD_END(u"KKeyPadBase::OnShowWindow")
}

int KKeyPadBase::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    constexpr uint8_t kEnter = 0x1C, kKeypadEnter = 0x9C;
    if (key != kEnter && key != kKeypadEnter) return KDialogBase::OnKey(key);
    KWindowBase* owner = m_pOwner;
    KWindowBase* dialog = owner ? owner->GetRootParentDialog() : nullptr;
    if (!dialog || dialog == this || dialog->m_bHidden) return 1;
    dialog->OnKey(key);
    return 1;
    K_GUARD_END(u"KKeyPadBase::OnKey")
}

KWindowBase* KKeyPadBase::TypingOwner() {
    if (!m_pOwner) return nullptr;
    if (KEdit* edit = KeyPadEditOf(m_pOwner))
        if (edit->IsInputLocked()) return nullptr;
    return m_pOwner;
}

int KKeyPadBase::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != uint32_t(eCmd_LClick)) return 0;
    const uint32_t identifier = uint32_t(param);
    const int32_t type = int32_t(identifier & 0xFFFF);
    const int32_t index = int32_t(identifier >> 16);
    char16_t text[2] = {0, 0};
    switch (type) {
    case eKey_Digit:
        // A key types its position, whatever digit it shows.
        if (index >= kDigitKeys) return 1;
        text[0] = char16_t(u'0' + index);
        break;
    case eKey_Letter:
        if (index >= m_nLetterCount) return 1;
        text[0] = char16_t(m_aLetterRecord[index].m_nCharacter);
        break;
    case eKey_BackSpace:
        OnClear();
        return 1;
    default:
        return 1;
    }
    KWindowBase* owner = TypingOwner();
    if (!owner) return 1;
    owner->OnChar(text);
    m_bTyped = 1;
    return 1;
    K_GUARD_END(u"KKeyPadBase::OnCommand")
}

int32_t KKeyPadBase::OnClear() {
    K_GUARD_BEGIN
    KEdit* edit = KeyPadEditOf(m_pOwner);
    if (!edit || edit->IsInputLocked()) return 0;
    return edit->OnBackspace();
    K_GUARD_END(u"KKeyPadBase::OnClear")
}

void KKeyPadBase::SetOwnerWindow(KWindowBase* window) {
    if (!window) return;
    if (m_pOwner && m_pOwner != window)
        if (KEdit* previous = KeyPadEditOf(m_pOwner)) previous->SetKeyPadCursor(0);
    if (KEdit* edit = KeyPadEditOf(window)) edit->SetKeyPadCursor(1);
    m_pOwner = window;
}

void KKeyPadBase::ForgetWindow(KWindowBase* window) {
    if (window && window == m_pOwner) m_pOwner = nullptr;
}

void KKeyPadBase::ShowDigitPictures(int32_t key, int32_t digit) {
    m_abyShownDigit[key] = uint8_t(digit);
    KButton* button = m_apDigitKey[key];
    if (!button) return;
    const SKeyRecord& record = m_aDigitRecord[digit];
    button->SetPic(0, record.m_strNormal);
    button->SetPic(1, record.m_strPressed);
    button->SetPic(2, record.m_strNormal);
    button->SetPic(3, record.m_strNormal);
    OnDirtyNotify();
}

void KKeyPadBase::SetDefaultNumberSequence() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < kDigitKeys; ++i) ShowDigitPictures(i, i);
    K_GUARD_END(u"KKeyPadBase::SetDefaultNumberSequence")
}

void KKeyPadBase::SetRandomNumberSequence(const uint8_t digits[kDigitKeys]) {
    K_GUARD_BEGIN
    bool valid = digits != nullptr;
    for (int32_t i = 0; valid && i < kDigitKeys; ++i) valid = digits[i] <= 9;
    if (!valid) {
        // The order comes from a server: a value that is no digit would
        // index past the digit pictures.
        if (digits)
            CLogManager::Instance()->LogMessage(
                LOG_ERROR, kKeyPadLogCategory,
                u"KKeyPadBase::SetRandomNumberSequence refused the order %d %d %d %d %d %d %d %d %d %d: "
                u"values must be 0 to 9, the default order is kept\n",
                digits[0], digits[1], digits[2], digits[3], digits[4], digits[5], digits[6], digits[7], digits[8],
                digits[9]);
        else
            CLogManager::Instance()->LogMessage(LOG_ERROR, kKeyPadLogCategory,
                                                u"KKeyPadBase::SetRandomNumberSequence refused a null order\n");
        SetDefaultNumberSequence();
        return;
    }
    for (int32_t i = 0; i < kDigitKeys; ++i) ShowDigitPictures(i, digits[i]);
    K_GUARD_END(u"KKeyPadBase::SetRandomNumberSequence")
}

void KKeyPadBase::FillDigitRecords() {
    // Digit 0 is CRE024, digits 1 to 9 CRE015 to CRE023.
    for (int32_t d = 0; d < kDigitKeys; ++d) {
        const int32_t number = d == 0 ? 24 : 14 + d;
        m_aDigitRecord[d].m_strNormal = KeyPadPicture(number, u"");
        m_aDigitRecord[d].m_strPressed = KeyPadPicture(number, u"P");
        m_aDigitRecord[d].m_nCharacter = u'0' + d;
    }
}

KButton* KKeyPadBase::AddKey(int32_t x, int32_t y, int32_t width, const KBasicString& normal,
                             const KBasicString& pressed) {
    KWindowBase* child = AddClientWindow(u"KButton", x, y, width, kKeyPadKeySize, 0, 1);
    if (!child || !child->IsKindOf(KRUNTIME_CLASS(KButton))) return nullptr;
    KButton* button = static_cast<KButton*>(child);
    button->SetPic(0, normal);
    button->SetPic(1, pressed);
    button->SetPic(2, normal);
    button->SetPic(3, normal);
    return button;
}

void KKeyPadBase::SetBackPicture(const char16_t* name) {
    if (!m_pSpellTile) return;
    if (m_pSpellTile->Count() == 0) m_pSpellTile->CreateCutPicDataSize(1, float(m_nWidth), float(m_nHeight));
    m_pSpellTile->CutPicWidth(0, float(m_nWidth));
    m_pSpellTile->CutPicHeight(0, float(m_nHeight));
    m_pSpellTile->CutPicSetName(0, KBasicString(name));
}

// ---- KKeyPad ---------------------------------------------------------------

void KKeyPad::class_PropertiesSetup() {}

void KKeyPad::InitNumberKeyPadInfo() { FillDigitRecords(); }

void KKeyPad::InitAlphabetKeyPadInfo() {
    m_nLetterCount = 26;
    for (int32_t i = 0; i < 26; ++i) {
        m_aLetterRecord[i].m_strNormal = KeyPadPicture(25 + i, u"");
        m_aLetterRecord[i].m_strPressed = KeyPadPicture(25 + i, u"P");
        m_aLetterRecord[i].m_nCharacter = kKeyPadQwerty[i];
    }
}

void KKeyPad::BuildKeys(const SKeyPadGeometry& g) {
    InitNumberKeyPadInfo();
    InitAlphabetKeyPadInfo();
    SetBackPicture(g.m_pBackPicture);
    for (int32_t i = 0; i < kDigitKeys; ++i)
        m_apDigitKey[i] = AddKey(g.m_nDigitX + 25 * i, 17, kKeyPadKeySize, m_aDigitRecord[i].m_strNormal,
                                 m_aDigitRecord[i].m_strPressed);
    const int32_t secondEnd = g.m_nFirstRowLetters + g.m_nSecondRowLetters;
    for (int32_t i = 0; i < m_nLetterCount; ++i) {
        const int32_t x = i < g.m_nFirstRowLetters ? g.m_nFirstRowX + 25 * i
                          : i < secondEnd          ? g.m_nOtherRowX + 25 * (i - g.m_nFirstRowLetters)
                                                   : g.m_nOtherRowX + 25 * (i - secondEnd);
        const int32_t y = i < g.m_nFirstRowLetters ? 42 : i < secondEnd ? 67 : 92;
        m_apLetterKey[i] =
            AddKey(x, y, kKeyPadKeySize, m_aLetterRecord[i].m_strNormal, m_aLetterRecord[i].m_strPressed);
    }
    m_pBackSpaceKey = AddKey(g.m_nBackSpaceX, 92, kKeyPadBackSpaceWidth, KBasicString(u"NCREATE.CRE051"),
                             KBasicString(u"NCREATE.CRE051P"));
    KKeyPadBase::InitWindow();
}

void KKeyPad::InitWindow() {
    K_GUARD_BEGIN
    BuildKeys({u"NCREATE.CRE014", 20, 20, 32, 10, 9, 207});
    K_GUARD_END(u"KKeyPad::InitWindow")
}

void KKeyPad::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KColor white{255, 255, 255, 255};
    DrawCacheBackPic(0, float(origin.x + m_nX), float(origin.y + m_nY), 1.0f, 1.0f, 0, &white, 1, -1, 1);
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KKeyPad::RenderWindow")
}

// ---- KKeyPad_TR ------------------------------------------------------------

void KKeyPad_TR::class_PropertiesSetup() {}

void KKeyPad_TR::InitAlphabetKeyPadInfo() {
    struct Letter {
        char16_t character;
        int32_t picture;    // CRE number
        bool turkish;       // the "TK" picture pair
    };
    static const Letter kLetters[kMaxLetterKeys] = {
        {u'Q', 25, false}, {u'W', 26, false}, {u'E', 27, false}, {u'R', 28, false}, {u'T', 29, false},
        {u'Y', 30, false}, {u'U', 31, false}, {u'I', 32, false}, {u'O', 33, false}, {u'P', 34, false},
        {0x011E, 52, true}, {0x00DC, 53, true},
        {u'A', 35, false}, {u'S', 36, false}, {u'D', 37, false}, {u'F', 38, false}, {u'G', 39, false},
        {u'H', 40, false}, {u'J', 41, false}, {u'K', 42, false}, {u'L', 43, false},
        {0x015E, 54, true}, {0x0130, 55, true},
        {u'Z', 44, false}, {u'X', 45, false}, {u'C', 46, false}, {u'V', 47, false}, {u'B', 48, false},
        {u'N', 49, false}, {u'M', 50, false},
        {0x00D6, 56, true}, {0x00C7, 57, true},
    };
    m_nLetterCount = kMaxLetterKeys;
    for (int32_t i = 0; i < kMaxLetterKeys; ++i) {
        const Letter& l = kLetters[i];
        m_aLetterRecord[i].m_strNormal = KeyPadPicture(l.picture, l.turkish ? u"TK" : u"");
        m_aLetterRecord[i].m_strPressed = KeyPadPicture(l.picture, l.turkish ? u"PTK" : u"P");
        m_aLetterRecord[i].m_nCharacter = l.character;
    }
}

void KKeyPad_TR::InitWindow() {
    K_GUARD_BEGIN
    BuildKeys({u"NCREATE.CRE014TK", 39, 14, 26, 12, 11, 251});
    K_GUARD_END(u"KKeyPad_TR::InitWindow")
}
