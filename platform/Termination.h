// The session's request to end the program (SIGTERM at logout or shutdown, SIGINT,
// SIGHUP), carried from the signal handler to the user-interface thread, so that the
// program ends as closing its window ends it: settings written, workers stopped.
#pragma once

#include <functional>

class QObject;

// `handler` runs on the user-interface thread, once per request, while `context` lives.
// Installed once per process; a second call replaces the handler.
void OnTermination(QObject* context, std::function<void()> handler);
