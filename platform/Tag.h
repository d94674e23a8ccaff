// The integer tag that every form component carries for the program's own use
// (the scroll bar's write guard, the marker label's display mode).
#pragma once

class QObject;

int Tag(const QObject* object);
void SetTag(QObject* object, int value);
