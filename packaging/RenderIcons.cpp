// Writes the program's drawn icon as PNG files in the layout of the hicolor icon theme:
// render-icons FOLDER NAME -> FOLDER/<side>x<side>/apps/NAME.png for every side of the icon.
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

#include "window/ProgramIcon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: render-icons FOLDER NAME\n", stderr);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (const int side : kProgramIconSides) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(side);
        const QString file = folder + "/" + name + ".png";
        if (!QDir().mkpath(folder) || !ProgramIconImage(side).save(file, "PNG")) {
            std::fprintf(stderr, "render-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
