#include "FindError.h"

std::string FindErrorText(int code) {
    switch (code) {
        case kFindOk:
            return "The operation completed successfully";
        case kErrorFileNotFound:
            return "The system cannot find the file specified";
        case kErrorPathNotFound:
            return "The system cannot find the path specified";
        case kErrorAccessDenied:
            return "Access is denied";
        case kErrorNoMoreFiles:
            return "There are no more files";
        case kErrorNotSameDevice:
            return "The path leads onto another volume or through a link";
        case kErrorNotReady:
            return "The device is not ready";
        case kErrorNameTooLong:
            return "The file name or path is too long";
        case kErrorIoDevice:
            return "The request could not be performed because of an I/O device error";
        default:
            return "System error " + std::to_string(code);
    }
}
