// Values typed into "Развертка" and the range field: Enter takes the text as a value
// and re-applies it with the step button's middle button, so it goes onto the ladder by
// the same rule as a text from the settings file (clamped into the limits, then the step
// at or below it). A text that is no value lights the field's glow and the field shows
// its last value again; leaving the field or Esc without Enter forgets what was typed,
// so that no half-typed text is read by the next re-apply.
#include <QKeyEvent>
#include <QLineEdit>

#include "app/MainWindow.h"
#include "controls/Ladders.h"
#include "platform/Formats.h"
#include "platform/GlowEffect.h"
#include "platform/StepButton.h"

namespace {

struct TTypedField {
    QLineEdit* Field;
    TGlowEffect* Glow;
    TStepButton* Button;
    void (TfrmOsc::*Reapply)(QObject*, Qt::MouseButton);
};

class TTyping : public QObject {
public:
    TTyping(TfrmOsc& f, const TTypedField& field) : QObject(&f), f_(f), t_(field)
    {
        t_.Field->installEventFilter(this);
        connect(t_.Field, &QLineEdit::returnPressed, this, [this] { Enter(); });
        connect(t_.Field, &QLineEdit::textEdited, this, [this] { t_.Glow->SetEnabled(false); });
        // What the program writes is the value the field stands for.
        connect(t_.Field, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!t_.Field->isModified()) shown_ = text;
        });
        shown_ = t_.Field->text();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) Forget();
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && t_.Field->isModified()) {
            Forget();
            return true;
        }
        return false;
    }

private:
    void Forget()
    {
        if (t_.Field->isModified()) t_.Field->setText(shown_);
    }

    void Enter()
    {
        if (!t_.Field->isModified()) return;
        const auto text = TypedValueText(t_.Field->text());
        // The step button's lock (idle, automatic ranging) is the field's too.
        if (!text || !t_.Button->isEnabled()) {
            t_.Field->setText(shown_);
            t_.Glow->SetEnabled(!text.has_value());
            return;
        }
        t_.Glow->SetEnabled(false);
        t_.Field->setText(*text);
        (f_.*t_.Reapply)(t_.Button, Qt::MiddleButton);
        t_.Field->selectAll();
    }

    TfrmOsc& f_;
    TTypedField t_;
    QString shown_;
};

} // namespace

void TfrmOsc::ConnectTypedValues()
{
    for (QLineEdit* field : {edTime, edYU}) field->setReadOnly(false);
    new TTyping(*this, {edTime, geEdTime, btTime, &TfrmOsc::btTimeMouseDown});
    new TTyping(*this, {edYU, geEdYU, btYU, &TfrmOsc::btYUMouseDown});
}
