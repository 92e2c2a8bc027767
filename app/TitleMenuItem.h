#pragma once

#include "platform/core/Types.h"

#include <memory>
#include <string>
#include <vector>

// One node of the title bar's menu tree: a built-in item (logo, main menu,
// caption, the three buttons), a menu-bar entry or an entry of a pop-up.
// The attributes make the command the entry sends: route VIEW, word CMD,
// value PAR; KEY is only shown. A node owns its children.
struct TitleMenuItem {
    bool m_visible = true;
    int m_id = 0;
    RECT m_rect {};  // client coordinates of the title bar; empty until laid out
    std::string m_text;
    std::string m_key;
    std::string m_view;
    std::string m_cmd;
    std::string m_par;
    std::vector<std::unique_ptr<TitleMenuItem>> m_children;

    bool HasChildren() const { return !m_children.empty(); }
};
