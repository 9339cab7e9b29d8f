#pragma once
// The key lines: the list rows in which the deity-key windows show one key
// each: its line picture, its name, hover and chosen frames, the marks of a
// composed key and the greyed look of a damaged key.
//
// KDeityKeySubLine is the plain line. Children by position: 0 the name
// window (its static text 0 is the key's name), 1 the hover frame, 2 the
// chosen frame, 3 the mark picture, 4 the greyed cover, 5 the full mark,
// 6 the greyed badge, 7 the full badge; a shorter list binds what it has.
// A press on a selectable line raises command 36 on its parent with the
// line's key id.
//
// KDeityKeySetupLine adds a set-up button at position 0 (the other children
// follow as 1 to 7, no full badge). Its press raises command 36 whether or
// not it is selectable; its button raises command 37 with 0 for the set-up
// key (take it out) or the line's key id (set it up).
//
// The lines read the main player's key records and the key attribute
// records; they send nothing. Main thread only.
#include <cstdint>
#include <memory>

#include "core/KColor.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KOrvanTipReferenceData;
struct SDeityKeyAttr;

class KDeityKeySubLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KDeityKeySubLine)
public:
    static constexpr int32_t kLineClickedCommand = 36;
    static constexpr int32_t kSetupCommand = 37;
    static constexpr int32_t kTipWidth = 290;
    static constexpr KColor kGreyColor{255, 130, 130, 140};
    static constexpr KColor kWhite{255, 255, 255, 255};

    KDeityKeySubLine();
    ~KDeityKeySubLine() noexcept(false) override;
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    void OnIntoWindow() override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // A record that is not null is kept (and, with the own-picture flag,
    // gives the line its picture); the line is hidden either way.
    void Init(SDeityKeyAttr* record);
    void ShowSubLine(int32_t shown);
    // Usable (held, not damaged, usable != 0): the line picture and white
    // text; otherwise the picture + "A", grey text and not chosen. A line
    // without the own-picture flag keeps its picture and colour.
    virtual void OnSetupDeityKey(int32_t usable);
    void SetSelected(int32_t flag);
    void SetChosen(int32_t flag);
    int32_t GetKeyID() const;
    // The elf tier of a level byte: (level - 1) / 5, held to 0-19.
    static int32_t ElfTier(int32_t level);

    int32_t m_bChosen = 0;
    int32_t m_bSelectable = 1;
    int32_t m_bOwnPicture = 1;
    SDeityKeyAttr* m_pKeyAttr = nullptr;
    KWindowBase* m_pNameWindow = nullptr;
    KWindowBase* m_pMarkPicture = nullptr;
    KWindowBase* m_pGreyCover = nullptr;
    KWindowBase* m_pFullMark = nullptr;
    KWindowBase* m_pGreyBadge = nullptr;
    KWindowBase* m_pFullBadge = nullptr;
    KColor m_TextColor{255, 0, 0, 0};
    KWindowBase* m_pHoverFrame = nullptr;
    KWindowBase* m_pChosenFrame = nullptr;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;

protected:
    // Binds the sub-line's children from position first.
    void BindSubLineChildren(int32_t first, bool withFullBadge);
    // The drawing steps: frames at (1, d); the rest (picture, name, marks,
    // cover, children).
    void DrawFrames(const KPoint& origin, int32_t d);
    void DrawBody(const KPoint& origin, int32_t mode);
    void DrawLine(const KPoint& origin, int32_t mode);
    void RaiseOnParent(int32_t command, int32_t param);
};

class KDeityKeySetupLine : public KDeityKeySubLine {
    DECLARE_KRUNTIME_CLASS(KDeityKeySetupLine)
public:
    static constexpr uint16_t kSetupButtonSub = 106;

    ~KDeityKeySetupLine() noexcept(false) override;
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnCommand(uint32_t command, intptr_t param) override;

    // 0 normal (not the set-up key), 1 the set-up key, 2 hidden (a damaged
    // key); other states leave the flag.
    void SetBtnPressedState(int32_t state);
    // The button's press: nothing while it is disabled (2); else command 37
    // with 0 for the set-up key, the key id for another.
    void OnSetupDeityKey();
    using KDeityKeySubLine::OnSetupDeityKey;

    KButtonBase* m_pSetupButton = nullptr;
    int32_t m_bSetup = 0;
};
