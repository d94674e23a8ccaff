// The blocking queued call: runs work on the user-interface thread and waits for it.
// Worker threads use it for every widget change, message box and handler call.
#pragma once

#include <functional>

// Runs `work` at once when called on the user-interface thread.
void Synchronize(const std::function<void()>& work);
bool OnUiThread();
