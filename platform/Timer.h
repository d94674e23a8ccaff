// A timer with the Enabled/Interval behaviour of the original form timers:
// enabling an enabled timer leaves it alone; changing the interval of a running timer
// restarts it with the new interval.
#pragma once

#include <QTimer>

class TTimer : public QTimer {
    Q_OBJECT
public:
    explicit TTimer(int intervalMs, bool enabled, QObject* parent = nullptr);
    bool Enabled() const { return isActive(); }
    void SetEnabled(bool enabled);
    int Interval() const { return interval(); }
    void SetInterval(int ms);
};
