#pragma once
#include "gfx/SelectListPanel.h"

// The shop's list of item kinds: a select list under a name of its own.
class CShopListPanel : public CSelectListPanel {
};
