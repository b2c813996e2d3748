#include "DriveFigures.h"

namespace {

// S × (B × MBFactor) × clusters in extended precision, rounded once to double, then / 1024.
double Gigabytes(const DiskSpace& space, std::uint64_t clusters) {
    const long double perCluster = static_cast<long double>(space.BytesPerSector) * MBFactor *
                                   static_cast<long double>(space.SectorsPerCluster);
    const auto megabytes = static_cast<double>(perCluster * static_cast<long double>(clusters));
    return static_cast<double>(static_cast<long double>(megabytes) / 1024);
}

}  // namespace

DriveGigabytes DriveSpaceInGB(const DiskSpace& space) {
    return {Gigabytes(space, space.TotalClusters), Gigabytes(space, space.FreeClusters)};
}

std::string GigabyteText(double gb, const Separators& separators) {
    return FixedText(gb, 10, 4, separators) + " GB";
}
