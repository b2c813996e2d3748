// The program's own icon, drawn here on a grid of 32 x 32: a disk drive with an open yellow
// folder and a red question mark, on blue. The About box shows it at 32 x 32; the main window
// and the installed icon theme have it at every side below.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <array>

inline constexpr std::array kProgramIconSides{16, 22, 24, 32, 48, 64, 128, 256};

// Drawn at side x side; needs no application object.
QImage ProgramIconImage(int side);
QPixmap ProgramIconPixmap();
// Drawn at every side the first time a side is asked for.
QIcon ProgramIcon();
