#include "ErrorText.h"

#include <array>
#include <cstring>

namespace {

// strerror_r comes in two forms: the GNU one returns the text (perhaps a static one, leaving
// the buffer alone), the POSIX one fills the buffer and returns 0.
[[maybe_unused]] const char* TextOf(const char* gnu, const char*) {
    return gnu;
}
[[maybe_unused]] const char* TextOf(int posix, const char* buffer) {
    return posix == 0 ? buffer : "Unknown error";
}

}  // namespace

std::string ErrorText(int error) {
    std::array<char, 256> buffer{};
    return TextOf(::strerror_r(error, buffer.data(), buffer.size()), buffer.data());
}
