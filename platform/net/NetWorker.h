#pragma once
// The network worker: one thread, started on first use, that runs network jobs one after
// another in the order posted. Jobs must not block beyond their own time-outs and should
// give up soon once NetWorkerStopping() answers true (at the end of the process).

#include <functional>

void NetWorkerPost(std::function<void()> job);
bool NetWorkerStopping();
