// Enabled states that serve as the window's state flags, and the run timer's pause
// around a change of the acquisition parameters.
//
// May include: app/ (the window), platform/.
#pragma once

#include <utility>
#include <vector>

class QWidget;
class TfrmOsc;

// The widget's own enabled flag, whatever its parents: the hidden buttons btRun and
// StopEnabled carry state in it, and a disabled group round them must not change it.
bool OwnEnabled(const QWidget* widget);

// Stop and start tmRun around a change, unless a save or load worker drives it.
void PauseRun(TfrmOsc& form);
void ResumeRun(TfrmOsc& form);

// Every control whose enabled flag AllEnabledClick sets, to be given back as it was.
class TEnabledFlags {
public:
    explicit TEnabledFlags(const TfrmOsc& form);
    void Restore() const;

private:
    std::vector<std::pair<QWidget*, bool>> flags_;
};
