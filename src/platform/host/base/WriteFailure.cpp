#include "WriteFailure.h"

#include <errno.h>

#include <cstring>

std::string WriteFailureReason(int error) {
    if (error == EACCES || error == EPERM) return "Access is denied";
    return std::strerror(error);
}
