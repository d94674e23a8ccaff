// The main window on the build's recorded frames, started as the user starts it, with
// the commands to the instrument captured.
#pragma once

#include <QStringList>
#include <QTabWidget>
#include <QCheckBox>
#include <QPushButton>

#include "platform/ComboBox.h"
#include "tests/common/WindowFixture.h"

inline QStringList& SentCommands()
{
    static QStringList sent;
    return sent;
}

inline int32_t CaptureCommand(int32_t code, void* argument, int32_t)
{
    if (code == kTransportWrite) SentCommands() << QString::fromLatin1(static_cast<const char*>(argument));
    return 0;
}

// Started with channel 1 (and channel 2 when asked) on and channel 1 selected, on the
// tab that holds the scale buttons.
inline void Start(WindowFixture& w, bool twoChannels = false)
{
    w->btConnClick(w->btConn);
    if (twoChannels) w->swKan2->setChecked(true);
    w->cbKan->SetItemIndex(0);
    w->btRunClick(nullptr);  // the first pass, as the run timer would start it
    w->pcMain->setCurrentWidget(w->tsAVH);
    w->Drv.Transport = CaptureCommand;
    SentCommands().clear();
}

inline QStringList Entries(const TComboBox& box)
{
    QStringList items;
    for (int k = 0; k < box.count(); ++k) items << box.itemText(k);
    return items;
}
