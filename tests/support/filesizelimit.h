#pragma once

#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

// A file-size limit (RLIMIT_FSIZE) for as long as the object lives: a write
// past `bytes` fails with EFBIG, as on a disk that fills up, and SIGXFSZ is
// ignored so that the write fails instead of the process ending. Needs no
// privileges: only the soft limit is lowered, and it is put back after.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        m_ok = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        if (m_ok) {
            rlimit lowered = m_old;
            lowered.rlim_cur = rlim_t(bytes);
            m_ok = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
        }
    }
    ~FileSizeLimit()
    {
        if (m_ok)
            setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the limit could not be set: the test cannot run.
    bool active() const { return m_ok; }

private:
    rlimit m_old{};
    bool m_ok = false;
    void (*m_oldHandler)(int) = SIG_DFL;
};
