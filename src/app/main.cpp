// Placeholder until the main window exists.
#include <cstdio>

int main() {
    std::puts("Brackenfell: the main window is not built yet.");
    return 0;
}
