// Draws the program's icon in every size of the hicolor theme, for installation:
//   mkicons <folder>   writes <folder>/hicolor/NxN/apps/tarvel.png
#include "filetypes.h"

#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkicons <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int size : TrvIconSizes()) {
        const QString dir = folder + QStringLiteral("/hicolor/%1x%1/apps").arg(size);
        const QString file = dir + QStringLiteral("/tarvel.png");
        if (!QDir().mkpath(dir) || !TrvIconImage(size).save(file, "PNG")) {
            std::fprintf(stderr, "mkicons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
