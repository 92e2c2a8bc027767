#pragma once

#include <cstdint>
#include <cstring>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// Counts the user-space instructions the calling thread retires between
// Start and Stop. Where the kernel does not allow it (containers, a strict
// perf_event_paranoid) Available() is false and nothing is counted.
class InstructionCounter {
public:
    InstructionCounter()
    {
        perf_event_attr attr;
        std::memset(&attr, 0, sizeof attr);
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        m_fd = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool Available() const { return m_fd >= 0; }
    void Start()
    {
        if (m_fd >= 0)
            ioctl(m_fd, PERF_EVENT_IOC_ENABLE, 0);
    }
    void Stop()
    {
        if (m_fd >= 0)
            ioctl(m_fd, PERF_EVENT_IOC_DISABLE, 0);
    }
    uint64_t Count() const
    {
        uint64_t value = 0;
        if (m_fd >= 0 && read(m_fd, &value, sizeof value) != sizeof value)
            value = 0;
        return value;
    }

private:
    int m_fd = -1;
};
