#include "platform/Tag.h"

#include <QObject>
#include <QVariant>

namespace {
constexpr const char* kTagProperty = "Tag";
}

int Tag(const QObject* object)
{
    if (!object) return 0;
    const QVariant v = object->property(kTagProperty);
    return v.isValid() ? v.toInt() : 0;
}

void SetTag(QObject* object, int value)
{
    if (!object) return;
    // Setting a property sends the object an event even when nothing changes; the scroll
    // bar's tag is set on every pass.
    const QVariant now = object->property(kTagProperty);
    if (now.typeId() == QMetaType::Int && now.toInt() == value) return;
    object->setProperty(kTagProperty, value);
}
