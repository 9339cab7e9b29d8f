#include "maps/KOrvanWorldMapDlg.h"

#include <utility>

IMPLEMENT_KRUNTIME_CLASS(KOrvanWorldMapDlg, KDialogBase, 0)

void KOrvanWorldMapDlg::class_PropertiesSetup() {}

int KOrvanWorldMapDlg::StartPathRun(const SWorldMapPathData* path, std::function<void()> finish) {
    if (!path || m_pRunPath) return 0;
    m_pRunPath = path;
    m_fnRunFinish = std::move(finish);
    return 1;
}

void KOrvanWorldMapDlg::TickWindow(KViewport* viewport, double elapsed) {
    KDialogBase::TickWindow(viewport, elapsed);
    if (!m_pRunPath) return;
    // The run is over by the next frame; the finish may start another.
    m_pRunPath = nullptr;
    std::function<void()> finish = std::move(m_fnRunFinish);
    m_fnRunFinish = nullptr;
    if (finish) finish();
}
