// How the save dialog reads a typed name in the window's world of drive paths: "E:\Data\x.txt"
// is a drive path, mapped through the drive table; "\" parts folders as "/" does.
#pragma once

#include <QString>

class FileSystem;

struct TypedFileName {
    QString HostPath;  // absolute, "/"-parted; empty when the name is refused
    QString Refusal;   // why the name is refused; empty when it is not
    // The folder of the name as a drive path, for messages, where the name was read as one.
    QString DriveFolder;
};

// Reads `typed` against the dialog's folder `dialogFolder` (a host path):
// - a drive letter, ":" and "\" begin a drive path, which names its drive's host folder, or is
//   refused when the drive is unknown; a letter and ":" before anything else are refused;
// - "/" first begins a host path;
// - "\" first begins at the root of the drive that holds the dialog's folder (of the host where
//   no drive holds it);
// - any other name lies below the dialog's folder.
// Anywhere after that, "\" and "/" both part folders.
TypedFileName ReadTypedFileName(const QString& typed, const QString& dialogFolder,
                                FileSystem& files);

// The dialog's message for a name whose folder does not exist.
QString MissingFolderMessage(const QString& folder);
