// The one parallel layer of the program: a pool of worker threads, one per core, that the pixel loops
// share. Work is cut into FIXED bands (their boundaries come from the size of the job and never from
// the number of threads), and each band is computed exactly as it would be on one thread, so every
// result is the same bits whatever the thread count.
//
// The thread count is the number of cores, or VELMINO_THREADS when that is set to a positive number,
// or what setParallelThreadCount chose last (the renderer's --threads, tests). Small jobs run on the calling
// thread: a thumbnail or a drag step never pays for waking workers. A parallelFor inside another one
// runs inline on the thread that calls it, and so does a job that arrives while the pool is busy with
// another caller's job.
#pragma once

#include <cstdint>
#include <functional>

// A band body: handles the items [Begin, End).
using BandBody = std::function<void(int Begin, int End)>;

// Pixels below which a job stays on the calling thread.
constexpr std::int64_t kParallelInlinePixels = 96 * 1024;
// Pixels in one band of parallelRows: large enough to amortise the hand-over, small enough to balance.
constexpr std::int64_t kParallelBandPixels = 32 * 1024;

// The number of threads that jobs use (at least 1).
int parallelThreadCount();
// Sets the number of threads; 0 or less goes back to the default (VELMINO_THREADS, else the cores).
void setParallelThreadCount(int Count);
// The default: VELMINO_THREADS when it holds a positive number, else the number of cores.
int defaultParallelThreadCount();

// Runs Body over [0, Count) cut into bands of BandSize items: [0, BandSize), [BandSize, 2 BandSize) …
// Bands run on the pool when Work (the job's cost in pixels) reaches kParallelInlinePixels and more than one
// thread is allowed; otherwise one after another on the calling thread, with the same boundaries.
// Bodies of different bands must not write to the same memory. The first exception a body throws is
// rethrown here once every band has stopped.
void parallelFor(int Count, int BandSize, std::int64_t Work, const BandBody& Body);

// Rows [0, Height) of a job of Width pixels per row, in bands of about kParallelBandPixels pixels.
void parallelRows(int Height, int Width, const BandBody& Body);

// The band size parallelRows uses for rows of Width pixels.
int parallelRowBand(int Width);
