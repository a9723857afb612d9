/*
 * Takes the resident page count, the second number in Linux's /proc/self/statm, times the page
 * size: 25600 pages of 4096 bytes give 100.
 */
#include "ResidentMemory.h"

#include <cstdio>
#include <unistd.h>

double residentMegabytes()
{
    std::FILE* statm = std::fopen ("/proc/self/statm", "r");
    if (statm == nullptr)
        return 0.0;

    long totalPages = 0, residentPages = 0;
    const bool read = std::fscanf (statm, "%ld %ld", &totalPages, &residentPages) == 2;
    std::fclose (statm);

    return read ? (double) residentPages * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0) : 0.0;
}
