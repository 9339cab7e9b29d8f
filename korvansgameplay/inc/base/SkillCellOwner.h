#pragma once
// ISkillCellOwner: what a window whose pages show plain skill cells
// (skills/KSkillInfo.h) keeps for them, so that the cells reach it without
// knowing its area: the character windows (256, 286), the guild setup
// windows (1538, 1563) and the pet skill window (1044).
//
// Its tip builder is the one the cells fill with their tips (null: the
// window hands none out). Its level selector is the row of level icons a
// hovered cell opens; the first cell that opens it makes it as the
// window's child, so it lives as long as the window.
//
// Main thread only.
class KOrvanTipReferenceData;
class KWindowBase;

class ISkillCellOwner {
public:
    virtual KOrvanTipReferenceData* SkillCellTipBuilder() = 0;

    // Made by the first cell that opens it (a "KSkillLvSelector" child).
    KWindowBase* m_pCellLvSelector = nullptr;

protected:
    // Never deleted through the face: the window is a window.
    ~ISkillCellOwner() = default;
};
