#pragma once

#include <QIODevice>

// A device that passes writes on to another one until `limit` bytes have
// gone through, then fails: the bytes of the write that crosses the limit
// up to it are passed on, the write reports an error, and every later write
// fails at once. Stands for a disk that fills up or a drive that vanishes.
class FailDevice : public QIODevice {
public:
    FailDevice(QIODevice &target, qint64 limit) : m_target(target), m_limit(limit)
    {
        open(QIODevice::WriteOnly);
    }
    qint64 written() const { return m_written; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        const qint64 room = m_limit - m_written;
        if (size <= room) {
            const qint64 n = m_target.write(data, size);
            m_written += n > 0 ? n : 0;
            return n;
        }
        if (room > 0) {
            m_target.write(data, room);
            m_written += room;
        }
        setErrorString(QStringLiteral("the device is full"));
        return -1;
    }

private:
    QIODevice &m_target;
    qint64 m_limit;
    qint64 m_written = 0;
};

// A device that takes only the first `limit` bytes of what it is given and
// reports the short count, without an error: a write that returns fewer
// bytes than it was handed. Every byte past the limit is dropped.
class ShortWriteDevice : public QIODevice {
public:
    ShortWriteDevice(QIODevice &target, qint64 limit) : m_target(target), m_limit(limit)
    {
        open(QIODevice::WriteOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        const qint64 n = qBound(qint64(0), m_limit - m_written, size);
        if (n > 0)
            m_target.write(data, n);
        m_written += n;
        return n;
    }

private:
    QIODevice &m_target;
    qint64 m_limit;
    qint64 m_written = 0;
};
