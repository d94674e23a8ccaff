// A coloured glow round a widget, switched on and off like a form effect.
// Several glows may belong to one widget (the start button has a green and a red
// one); Qt allows one graphics effect per widget, so the glow shown is the one
// enabled last among those that are enabled.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QWidget>

class TGlowEffect : public QObject {
    Q_OBJECT
public:
    TGlowEffect(QWidget* target, QColor colour, QObject* parent = nullptr);
    ~TGlowEffect() override;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    QColor Colour() const { return colour_; }
    QWidget* Target() const { return target_; }

private:
    void Apply();
    QPointer<QWidget> target_;
    QColor colour_;
    bool enabled_ = false;
};
