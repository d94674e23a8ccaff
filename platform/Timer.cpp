#include "platform/Timer.h"

TTimer::TTimer(int intervalMs, bool enabled, QObject* parent) : QTimer(parent)
{
    setInterval(intervalMs);
    if (enabled) start();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == isActive()) return;  // an enabled timer keeps its phase
    if (enabled)
        start();
    else
        stop();
}

void TTimer::SetInterval(int ms)
{
    if (isActive())
        start(ms);  // a running timer starts its new period now
    else
        setInterval(ms);
}
