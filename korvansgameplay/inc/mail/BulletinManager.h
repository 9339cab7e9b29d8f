#pragma once
// CBulletinManager: the bulletins.
//
// The least form: a manager of the game's start order whose Init loads
// nothing yet (0); its history and operations come with its feature. It
// keeps the two link indices of the bulletin windows: the element index of
// the item link in the bulletin text being written (the rich input sets and
// shifts it, the writing window reads it when it sends; -1 none) and the
// link cell of the last bulletin message shown (255 none).
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CBulletinManager : public CManagerBase, public KSingleton<CBulletinManager> {
    friend class KSingleton<CBulletinManager>;

public:
    int Init() override { return 0; }
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }
    void Tick(double, int32_t) override {}

    void SetHyperLinkIndex(int32_t index) { m_nHyperLinkIndex = index; }
    int32_t GetHyperLinkIndex() const { return m_nHyperLinkIndex; }
    void SetLinkCellIndex(int32_t index) { m_nLinkCellIndex = index; }
    int32_t GetLinkCellIndex() const { return m_nLinkCellIndex; }

    int32_t m_nHyperLinkIndex = -1;
    int32_t m_nLinkCellIndex = 255;

private:
    CBulletinManager() = default;
};
