// Converts a float far outside int's range, which the sanitizer build must stop on; the test
// that runs it passes only on the sanitizer's report.
#include <cstdio>

int main() {
    volatile double huge = 1e10;
    const int converted = static_cast<int>(huge);
    std::printf("converted without a report: %d\n", converted);
    return 0;
}
