#include "FileWriter.h"

#include <QFile>
#include <QSaveFile>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const std::string& hostPath, const QSaveFile& file) {
    throw std::runtime_error("Cannot write the file " + hostPath + ": " +
                             file.errorString().toStdString());
}

}  // namespace

void SaveFileWriter::Write(const std::string& hostPath, TextPieces text) {
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(hostPath)));
    file.setDirectWriteFallback(true);
    // The pieces are large: each goes to the file as it is, without a buffer between.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) Fail(hostPath, file);
    for (const std::string_view piece : text) {
        if (file.write(piece.data(), static_cast<qint64>(piece.size())) !=
            static_cast<qint64>(piece.size())) {
            Fail(hostPath, file);  // the destructor drops the unfinished file
        }
    }
    if (!file.commit()) Fail(hostPath, file);
}
