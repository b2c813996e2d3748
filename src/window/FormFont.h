// The font the program's forms ask for, "MS Sans Serif" at a pixel height, with a fallback of
// close metrics where that family is missing, so captions and counts fit their controls.
#pragma once

#include <QFont>

QFont FormFont(int pixels, bool bold = false);
