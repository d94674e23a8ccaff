#include "platform/Tag.h"

#include <QHash>
#include <QObject>

namespace {

// The tags of the objects that were given one. A property would do, but reading one
// looks its name up among every property of the object's classes first, and the scroll
// bar's tag is read and set on every pass.
// Never destroyed: an object may be deleted after the program's statics are.
QHash<const QObject*, int>& Tags()
{
    static auto* tags = new QHash<const QObject*, int>;
    return *tags;
}

} // namespace

int Tag(const QObject* object)
{
    if (!object) return 0;
    return Tags().value(object, 0);
}

void SetTag(QObject* object, int value)
{
    if (!object) return;
    QHash<const QObject*, int>& tags = Tags();
    const auto kept = tags.find(object);
    if (kept != tags.end()) {
        *kept = value;
        return;
    }
    tags.insert(object, value);
    // A later object at the same address starts without a tag.
    QObject::connect(object, &QObject::destroyed, [object] { Tags().remove(object); });
}
