#pragma once
#include <string>

#include "modes/ModeHandler.h"

class CBattleCommandPanel;
class CListPanel;

// Mode Shop: buying items, weapons and accessories. The mode only offers and picks; the shop
// script's scenes do the buying.
class ShopMode final : public ModeHandler {
public:
    using ModeHandler::ModeHandler;
    bool Handle(int x, int y, int event) override;

private:
    bool Start();
    void ClickShopPanel(int item);
    void ClickKindPanel(int item);
    bool ClickList(int item);
    bool RunScene(const std::string& label);
    CBattleCommandPanel& ItemPanel();
    void Activate(CListPanel& panel);
    void Redraw();

    int m_shopRuler = -1;  // ruler whose equipment is shown, or -1
    int m_shopKind = -1;   // 0 weapons, 1 accessories, -1 battle items or nothing chosen
    CListPanel* m_listPanel = nullptr;
    CListPanel* m_returnPanel = nullptr;
};

// The shop script's label for a pick: battle item `cell` when `kind` < 0, else list cell
// `cell` of the weapons (kind 0) or accessories (kind 1) of the ruler named `rulerName`.
std::string ShopLabel(int kind, const char* rulerName, int cell);
