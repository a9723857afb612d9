#pragma once

// How many processors this process may run on: the ones its affinity mask allows (taskset, a
// container's cpuset), not all the machine has. At least 1.
int usableProcessorCount();
