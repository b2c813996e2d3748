// An icon that is made the first time it is drawn, so that a picture which costs a file read or
// a drawing is not paid for at start-up by a window that never shows it. Until then it answers
// as a square picture that fits any size it is asked for (the measure a list takes of its rows'
// icons before it draws them); from then on every answer is the made icon's.
#pragma once

#include <QIcon>
#include <functional>

// `make` runs at most once per copy of the icon, on the thread that first draws it, and must
// give a picture at least as large as any size the icon is measured at before it is drawn.
QIcon IconWhenDrawn(std::function<QIcon()> make);
