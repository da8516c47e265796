// What a call adds to the process's memory, measured from inside a fresh
// process (the benchmark run with --memory): the inputs and outputs are made
// and touched first, then the kernel's peak-RSS mark is reset
// (/proc/self/clear_refs) and the heap's bytes in use noted. After the call,
// print() writes three figures per site: the peak resident size beyond the
// start (every page the call touched, at page granularity), the heap bytes
// still in use (what the call kept, such as a handle; malloc's own overhead
// included) and the resident size still added.
#pragma once

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace bench {

inline long statusKb(const char *field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t len = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, len, field) == 0) return std::atol(line.c_str() + len + 1);
    return -1;
}

inline size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

class MemoryMark {
public:
    MemoryMark() {
        {
            std::ofstream reset("/proc/self/clear_refs");
            reset << "5";
        }
        const long rss = statusKb("VmRSS:"), hwm = statusKb("VmHWM:");
        // Without a reset (older kernels) the mark may predate the call.
        baseKb_ = std::max(rss, hwm > rss + 64 ? hwm : rss);
        heap_ = heapInUse();
    }
    void print(size_t n) const {
        const long peakKb = statusKb("VmHWM:"), residentKb = statusKb("VmRSS:");
        const double kept = double(heapInUse()) - double(heap_);
        std::printf("%.1f\t%.1f\t%.1f\n", double(peakKb - baseKb_) * 1024.0 / double(n), kept / double(n),
                    double(residentKb - baseKb_) * 1024.0 / double(n));
    }

private:
    long baseKb_ = 0;
    size_t heap_ = 0;
};

}  // namespace bench
