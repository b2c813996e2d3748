// The program's own 32 x 32 icon, drawn here: a disk drive with an open yellow folder and a red
// question mark, on blue. The About box shows it and it is the main window's icon.
#pragma once

#include <QIcon>
#include <QPixmap>

QPixmap ProgramIconPixmap();
QIcon ProgramIcon();
