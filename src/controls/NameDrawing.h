// Draws names that hold bytes a Windows name cannot (":", a line end, a byte that is not
// UTF-8): the name codec keeps each as the private-use character U+F000 + byte, which no font
// draws, so "c:olon" would read as "c olon". Each is drawn as its byte in hex, small, dimmed
// and boxed, wherever the window draws names and paths; the texts themselves stay as
// they are.
#pragma once

#include <QString>
#include <QStringList>

class QFont;
class QPainter;
class QRect;
class QStyleOptionViewItem;

// The width that DrawItemName takes for `text` in `font`.
int NameWidth(const QString& text, const QFont& font);

// Draws `text` on one line from the top left of `area`, clipped to it, in the painter's font
// and pen.
void DrawName(QPainter& painter, const QRect& area, const QString& text);
// The same, the line centred in the height of `area`, as a label or a box draws its text.
void DrawNameCentred(QPainter& painter, const QRect& area, const QString& text);

// `text` shortened in its middle with "…" so that it takes no more than `width` as drawn
// above in `font` (only the "…" when nothing more fits); `text` itself when it fits.
QString ElideName(const QString& text, const QFont& font, int width);

// Draws `text` on one line from the top left of `area`, clipped to it, in the font and the
// text colour of the view item `item` (selected, disabled).
void DrawItemName(QPainter& painter, const QStyleOptionViewItem& item, const QRect& area,
                  const QString& text);

// Texts as a tooltip shows them whole, one a line: rich text in which each such byte reads as
// its hex, dimmed and bracketed ("c[3A]olon").
QString NameToolTip(const QStringList& lines);
