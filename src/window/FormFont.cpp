#include "FormFont.h"

#include <QStringList>

// A host without the family would get fontconfig's usual sans instead, in which a six-digit
// count no longer fits the grid's 50-pixel column: Nimbus Sans (fonts-urw-base35) is as narrow
// as the layout expects.
QFont FormFont(int pixels, bool bold) {
    QFont font;
    font.setFamilies({"MS Sans Serif", "Nimbus Sans"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
