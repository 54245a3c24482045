#pragma once
#include <optional>

#include "comforts/SlotInfo.h"
#include "overlay/GameLayer.h"

class CGameDlg;
class CListPanel;
class SlotInfoOverlay;

// Over the title's load list and the command turn's save list, a line names the week, month and
// time of the slot under the pointer.
class SlotInfoLayer final : public GameLayer {
public:
    explicit SlotInfoLayer(CGameDlg& dlg) : m_dlg(dlg) {}

    void AfterDispatch() override;

private:
    const CListPanel* SlotList() const;
    void Close();

    CGameDlg& m_dlg;
    SlotInfoOverlay* m_line = nullptr;  // owned by the overlay stack while open
    const CListPanel* m_list = nullptr;
    int m_slot = -1;
};
