#pragma once

#include <QByteArray>
#include <QIODevice>

// A device that takes the first `room` bytes written to it and then fails,
// as a full disk does: for the write-failure paths of the savers.
class FailDevice : public QIODevice {
public:
    explicit FailDevice(qint64 room) : m_room(room) {}
    QByteArray written() const { return m_written; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        const qint64 n = qMin(size, m_room - qint64(m_written.size()));
        if (n <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_written.append(data, n);
        return n;
    }

private:
    qint64 m_room;
    QByteArray m_written;
};
