#pragma once

// The process's resident set in megabytes (2^20 bytes), or 0 where it cannot be read.
double residentMegabytes();
