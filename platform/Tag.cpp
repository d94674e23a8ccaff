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
    if (object) object->setProperty(kTagProperty, value);
}
