#include "TypedFileName.h"

#include <QFile>

#include "platform/FileSystem.h"

namespace {

bool StartsWithDriveLetter(const QString& typed) {
    return typed.size() >= 2 && typed[1] == ':' && typed[0].unicode() < 0x80 && typed[0].isLetter();
}

// The folder of a drive path: up to its last "\", which stays at a root ("E:\").
QString FolderOf(const QString& drivePath) {
    const qsizetype cut = drivePath.lastIndexOf('\\');
    return drivePath.left(cut <= 2 ? 3 : cut);
}

TypedFileName FromDrivePath(QString drivePath, FileSystem& files) {
    drivePath.replace('/', '\\');
    const QString folder = FolderOf(drivePath);
    const std::string host = files.HostPath(drivePath.toStdString());
    if (host.empty()) {
        return {{}, MissingFolderMessage(folder), folder};
    }
    return {QFile::decodeName(QByteArray::fromStdString(host)), {}, folder};
}

}  // namespace

TypedFileName ReadTypedFileName(const QString& typed, const QString& dialogFolder,
                                FileSystem& files) {
    if (StartsWithDriveLetter(typed)) {
        if (typed.size() > 2 && typed[2] == '\\') return FromDrivePath(typed, files);
        return {{},
                QString("The name %1 cannot be read: a drive path begins with its drive's letter, "
                        "\":\" and \"\\\", as %2:\\%3 does.")
                    .arg(typed, typed.left(1).toUpper(), typed.mid(2)),
                {}};
    }
    if (typed.startsWith('\\')) {
        const std::string folder = files.DrivePathOf(QFile::encodeName(dialogFolder).toStdString());
        if (!folder.empty()) {
            return FromDrivePath(QString::fromStdString(folder.substr(0, 2)) + typed, files);
        }
    }
    QString path = QString(typed).replace('\\', '/');
    if (!path.startsWith('/')) path = dialogFolder + '/' + path;
    return {path, {}, {}};
}

QString MissingFolderMessage(const QString& folder) {
    return QString("The folder %1 does not exist.\nCheck the name and try again.").arg(folder);
}
