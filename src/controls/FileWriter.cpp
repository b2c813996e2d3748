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

void SaveFileWriter::WriteWhole(const std::string& hostPath, std::string_view bytes) {
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(hostPath)));
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) Fail(hostPath, file);
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        Fail(hostPath, file);  // the destructor drops the unfinished file
    }
    if (!file.commit()) Fail(hostPath, file);
}
