#include "WriteFailure.h"

#include <errno.h>

#include "ErrorText.h"

std::string WriteFailureReason(int error) {
    if (error == EACCES || error == EPERM) return "Access is denied";
    return ErrorText(error);
}
