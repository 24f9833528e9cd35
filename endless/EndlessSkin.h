#pragma once
#include "engine/render/Color.h"
#include "menus/PopupSkin.h"

namespace qm {

// The endless screens' colours in the current theme ("default", "christmas", "halloween").
struct EndlessSkin {
    engine::Color background;  // behind the field
    engine::Color hud;         // the band with the clock, the score and the wanted strip
    engine::Color hudInk;
    engine::Color frame;       // a wanted object's frame
    engine::Color accent;      // buttons
    engine::Color warning;     // the almost-out-of-time notice
    PopupStyle card;           // the result panel and the carousel's pages

    static EndlessSkin ForCurrentTheme();
};

}  // namespace qm
