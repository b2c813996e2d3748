// The 16 x 16 pictures of the buttons, drawn here: the green tick, red cross and open door of
// the button kinds, and the Export picture (a list page with a red arrow) with its grey twin.
// Each is drawn when first shown.
#pragma once

#include <QIcon>

QIcon TickPicture();
QIcon CrossPicture();
QIcon DoorPicture();
// Carries its grey twin as the Disabled mode pixmap.
QIcon ExportPicture();
