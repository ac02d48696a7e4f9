#pragma once
// Threads kept between calls for the image layer's row loops (resampling, the view's
// composing): starting threads for every picture costs more than a small one's whole work.

#include <functional>

// Runs work(begin, end) over [0, count) cut into parts contiguous parts, on this thread and
// up to threads - 1 kept threads, which take the parts in turn (a thread slowed by a busy
// machine holds back no more than its part). Returns when every part is done. work must be
// safe to run on several threads at once for different parts.
// The processor's cores, asked once: the system answers from a file every time it is asked.
int IECoreCount();

void IERunInParts(int count, int threads, int parts, const std::function<void(int, int)>& work);

// Runs work over [0, rows) of a width x rows pixel area that waits mostly on memory (copying,
// converting, filling): a large one is shared by a few threads, a small one runs here.
void IERunPixelRows(int width, int rows, const std::function<void(int, int)>& work);
